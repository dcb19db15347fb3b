/*
 * Shows one folder as a grid of thumbnails and keeps m_files as the list behind it, so an index
 * sent by the grid is also an index into m_files. A click passes through handleEnter, where the
 * subclass puts its own page on the stack, and BACK passes through handleExit, where it takes that
 * page away. Deleting and renaming act on the disk and on m_files together, which keeps the two in
 * step without a rebuild.
 */
#include "zebrowsewidget.h"

#include "zebrowserules.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemsgbox.h"
#include "zethumbitem.h"
#include "zethumbwidget.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

ZeBrowseWidget::ZeBrowseWidget(bool isSample, QWidget* parent)
    : ZeContentWidget(isSample ? WIDGET_SAMPLE : WIDGET_LIBRARY, parent), m_isSample(isSample)
{
    initWidget();
    updateWidget();
}

void ZeBrowseWidget::initWidget()
{
    m_rightLabel->setText("BACK");

    m_stackedWidget = new QStackedWidget(this);
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stackedWidget);

    m_thumbWidget = new ZeThumbWidget(!m_isSample);
    m_thumbWidget->setPageSize(2, 4);
    m_thumbWidget->m_hSpace = ZeScaled(30);
    m_thumbWidget->m_vSpace = ZeScaled(30);
    m_thumbWidget->setPageIndex(0);
    connect(m_thumbWidget, &ZeThumbWidget::thumbClicked, this, &ZeBrowseWidget::onItemClicked);
    connect(m_thumbWidget, &ZeThumbWidget::thumbRemoved, this, &ZeBrowseWidget::onItemRemoved);
    connect(m_thumbWidget, &ZeThumbWidget::thumbRenamed, this, &ZeBrowseWidget::onItemRenamed);

    m_stackedWidget->addWidget(m_thumbWidget);
    m_stackedWidget->setCurrentWidget(m_thumbWidget);
    // The stack fills the whole page and was created after the button, so without this it would
    // cover it.
    m_rightBtn->raise();
}

QString ZeBrowseWidget::folder() const
{
    return m_isSample ? ZeBrowseRules::sampleFolder() : ZeBrowseRules::libraryFolder();
}

void ZeBrowseWidget::updateWidget()
{
    const QString dir = folder();
    if (!QDir(dir).exists()) {
        // A missing sample folder leaves the page as it is; a missing library folder is created,
        // so that there is a place for pictures to be listed from.
        if (m_isSample)
            return;
        QDir().mkpath(dir);
    }
    const QList<tagZE_FInfo> listed = ZeBrowseRules::listFiles(dir, m_isSample);
    if (listed.size() == m_files.size())
        return;
    m_files = listed;
    m_thumbWidget->clearItems();
    for (int i = 0; i < m_files.size(); ++i)
        m_thumbWidget->addItem(m_files[i], i == m_files.size() - 1);
}

void ZeBrowseWidget::onItemClicked(const int& index)
{
    if (index < 0 || index >= m_files.size())
        return;
    handleEnter(index);
    // Only an opened page has something to go back from.
    if (m_stackedWidget->currentWidget() != m_thumbWidget)
        m_rightBtn->show();
}

void ZeBrowseWidget::onRightBtnClicked()
{
    // handleExit may delete the open page and rebuild the list, so the grid is made current only
    // after it has finished.
    m_rightBtn->hide();
    handleExit();
    m_stackedWidget->setCurrentWidget(m_thumbWidget);
}

void ZeBrowseWidget::onItemRemoved(const int& index)
{
    if (index < 0 || index >= m_files.size())
        return;
    // A file that cannot be deleted comes back with the next rebuild.
    QFile::remove(m_files[index].path);
    m_files.removeAt(index);
}

void ZeBrowseWidget::onItemRenamed(const int& index, const QString& name)
{
    if (index < 0 || index >= m_files.size())
        return;
    // A reference, so the assignments at the end change the entry in m_files itself.
    tagZE_FInfo& file = m_files[index];
    const char* problem = ZeBrowseRules::nameProblem(name);
    if (*problem) {
        refuseRename(index, ZeMapLoader::instance().value(problem));
        return;
    }
    const QString newPath = ZeBrowseRules::renamedPath(file.path, file.name, name);
    // An unchanged name must leave before the test below, which would find the picture's own file
    // and report the name as taken.
    if (newPath == file.path)
        return;
    // The entry follows the file only once the file has really moved: a
    // later delete must never hit another picture.
    if (QFileInfo::exists(newPath) || QFileInfo(newPath).isSymLink()) {
        // A link whose target is gone also ends here: exists() follows links and reports false for
        // it, hence the separate isSymLink test.
        refuseRename(index, ZeMapLoader::instance().value("id_lib_name_taken").arg(name));
        return;
    }
    if (!QFile::rename(file.path, newPath)) {
        refuseRename(index, ZeMapLoader::instance().value("id_lib_rename_failed").arg(name));
        return;
    }
    // Path and name change together because the next rename measures the old name to know how much
    // of the path to replace.
    file.path = newPath;
    file.name = name;
}

void ZeBrowseWidget::refuseRename(int index, const QString& text)
{
    // m_files still holds the old name at this point, so the card drops the refused text before
    // the message appears.
    if (auto* card = qobject_cast<ZeThumbItem*>(m_thumbWidget->item(index)))
        card->m_thumbLabel->m_textLabel->setText(m_files[index].name);
    ZeMsgBox box("Orvana", text, MSG_OK, this);
    box.display();
}
