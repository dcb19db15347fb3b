/*
 * Fills tables with thumbnails of the files in a folder and turns a click into a signal that
 * carries the choice. Each item holds an index, and the click slot takes the item from sender()
 * and maps this index to a shape type, a frame style or a list entry. File order therefore carries
 * meaning in the shape and frame folders. The compare widget puts two such tables, samples and
 * library, under one selection. Setting a selection emits nothing; the signals come from the click
 * slots.
 */
#include "zemeasurepickers.h"

#include "zeglobal.h"
#include "zemaploader.h"
#include "zethumbimage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 5;
constexpr int kItemSize = 40;
constexpr int kCompareTableHeight = 260;

const char kShapeFolder[] = ":/images/measure/shape";
const char kBorderFolder[] = ":/images/measure/border";
const char kStickerFolder[] = ":/images/measure/sticker";

} // namespace

ZePickerTable::ZePickerTable(QWidget* parent, int rowSpace) : ZeTable(kColumns, parent)
{
    // A negative rowSpace picks the scaled default; 0 is taken as given.
    m_rowSpace = rowSpace < 0 ? ZeScaled(10) : rowSpace;
}

// Sorted by name, which the shape and frame pickers rely on to number their items and the samples
// for their order. A missing folder gives an empty list, and the picker then has no items.
QStringList ZePickerTable::folderFiles(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    if (!dir.exists())
        return paths;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files)
        paths << file.filePath();
    return paths;
}

ZeThumbImage* ZePickerTable::addItem(const QString& path, int index, bool useThumbnail,
                                     bool fitInside)
{
    auto* item = new ZeThumbImage(fitInside, this);
    item->setFixedSize(ZeScaled(kItemSize), ZeScaled(kItemSize));
    // The items of a table share one click slot, which tells them apart by this number.
    item->index = index;
    item->setThumbImage(path, useThumbnail);
    addWidget(item);
    return item;
}

// ---- shapes ----

ZePolyShapeWidget::ZePolyShapeWidget(QWidget* parent) : ZePickerTable(parent)
{
    setFixedHeight(ZeScaled(110));
    const QStringList files = folderFiles(kShapeFolder);
    // File 0 becomes type 2 and file 3 type 5, so adding, removing or renaming a file can shift
    // the types of others.
    for (int i = 0; i < files.size(); ++i) {
        // The files sort in shape order from the circle (type 2) on.
        ZeThumbImage* item = addItem(files.at(i), i + SHAPE_CIRCLE, false, true);
        item->borderColor = Qt::transparent;
        connect(item, &ZeThumbImage::clicked, this, &ZePolyShapeWidget::onPolyItemClicked);
    }
}

void ZePolyShapeWidget::onPolyItemClicked()
{
    if (auto* item = qobject_cast<ZeThumbImage*>(sender()))
        emit polySelected(eShapeType(item->index));
}

// ---- frame patterns ----

ZeBorderWidget::ZeBorderWidget(QWidget* parent) : ZePickerTable(parent)
{
    setFixedHeight(ZeScaled(110));
    const QStringList files = folderFiles(kBorderFolder);
    for (int i = 0; i < files.size(); ++i) {
        ZeThumbImage* item = addItem(files.at(i), i, false, true);
        item->borderColor = Qt::white;
        item->selectable = true;
        connect(item, &ZeThumbImage::clicked, this, &ZeBorderWidget::onBorderItemClicked);
    }
}

void ZeBorderWidget::setCurBorderStyle(const eBorderStyle& style)
{
    // The position in the table equals the style, as items were added in index order. If nothing
    // is found there the cast gives null, and the old selection is cleared with none set in its
    // place.
    auto* item = qobject_cast<ZeThumbImage*>(widgetAt(int(style)));
    if (item == curItem)
        return;
    if (curItem)
        curItem->setSelected(false);
    curItem = item;
    if (curItem)
        curItem->setSelected(true);
}

// A click on the selected pattern reports it again: the frame may have been
// changed by undo since.
void ZeBorderWidget::onBorderItemClicked()
{
    auto* item = qobject_cast<ZeThumbImage*>(sender());
    if (!item)
        return;
    const eBorderStyle style = eBorderStyle(item->index);
    // Selected before the signal, so a slot that looks at the widget finds the new choice.
    setCurBorderStyle(style);
    emit borderSelected(style);
}

// ---- stickers ----

ZeStickerWidget::ZeStickerWidget(QWidget* parent) : ZePickerTable(parent)
{
    setMinimumHeight(ZeScaled(680));
    const QStringList files = folderFiles(kStickerFolder);
    // Items are numbered by their place in stickerList, so list and table must be filled in the
    // same order.
    for (const QString& path : files)
        stickerList.append({path, QFileInfo(path).baseName()});
    for (int i = 0; i < stickerList.size(); ++i) {
        ZeThumbImage* item = addItem(stickerList.at(i).path, i, false, true);
        item->fillColor = Qt::white;
        connect(item, &ZeThumbImage::clicked, this, &ZeStickerWidget::onStickerItemClicked);
    }
}

void ZeStickerWidget::onStickerItemClicked()
{
    auto* item = qobject_cast<ZeThumbImage*>(sender());
    if (item && item->index >= 0 && item->index < stickerList.size())
        emit stickerSelected(stickerList.at(item->index).path);
}

// ---- compare ----

ZeCompareWidget::ZeCompareWidget(QWidget* parent) : ZePanel(parent)
{
    initPanel(QString());
    m_navBar->hide();
    m_content->setContentsMargins(0, 0, 0, 0);
    setCollapse(true);
}

QString ZeCompareWidget::sampleFolder()
{
    // Beside the program's executable, whatever the current directory is.
    return QCoreApplication::applicationDirPath() + "/sample";
}

QString ZeCompareWidget::libraryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
        + "/Orvana Glimmer Education Series";
}

// Sample files are named "NN_words_of_the_name"; the number sets the order.
QList<tagZE_FInfo> ZeCompareWidget::readSamples(const QString& folder)
{
    QList<tagZE_FInfo> list;
    for (const QString& path : ZePickerTable::folderFiles(folder)) {
        // "03_onion_root.png" gives "03_onion_root", then "onion_root" and, after the replace,
        // "onion root". The prefix must be exactly three characters, and its two digits keep 10
        // after 09 in the name order. A base name of three characters or fewer comes out empty.
        QString name = QFileInfo(path).baseName().mid(3);
        name.replace('_', ' ');
        list.append({path, name});
    }
    return list;
}

QList<tagZE_FInfo> ZeCompareWidget::readLibrary(const QString& folder)
{
    QList<tagZE_FInfo> list;
    QDir dir(folder);
    if (!dir.exists())
        return list;
    // Name filters match without regard to case unless asked otherwise.
    dir.setNameFilters({"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.tiff"});
    // Newest first, unlike the samples, which go by name.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& file : files)
        list.append({file.filePath(), file.baseName()});
    return list;
}

// Builds both compare tables; the slot passed in decides which list an index is looked up in. An
// item's index is its place in the given list, so that list must keep its order as long as the
// table lives.
ZeTable* ZeCompareWidget::makeTable(const QList<tagZE_FInfo>& list, void (ZeCompareWidget::*slot)())
{
    auto* table = new ZePickerTable(this, m_spacing);
    for (int i = 0; i < list.size(); ++i) {
        // Made without parent: the table's cell adopts it, and a widget moved
        // between parents under the table's style sheet is styled twice.
        auto* item = new ZeThumbImage(false);
        item->setFixedSize(ZeScaled(kItemSize), ZeScaled(kItemSize));
        item->index = i;
        item->borderColor = Qt::white;
        item->selectable = true;
        item->setThumbImage(list.at(i).path, true);
        connect(item, &ZeThumbImage::clicked, this, slot);
        table->addWidget(item);
    }
    return table;
}

void ZeCompareWidget::initConent()
{
    QLabel* sampleLabel = panelLabel(ZeMapLoader::instance().value("id_sample"));
    QLabel* libraryLabel = panelLabel(ZeMapLoader::instance().value("id_library"));

    // The list is filled before its table, because the click slots look entries up in it by index.
    // An empty list leaves the table pointer null: no table is laid out, but its label still
    // shows.
    sampleList = readSamples(sampleFolder());
    if (!sampleList.isEmpty()) {
        sampleTable = makeTable(sampleList, &ZeCompareWidget::onSampleItemClicked);
        sampleTable->setFixedHeight(ZeScaled(kCompareTableHeight));
    }
    libraryList = readLibrary(libraryFolder());
    if (!libraryList.isEmpty()) {
        libraryTable = makeTable(libraryList, &ZeCompareWidget::onLibraryItemClicked);
        libraryTable->setMaximumHeight(ZeScaled(kCompareTableHeight));
    }

    auto* layout = new QVBoxLayout(m_content);
    layout->setSpacing(m_spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sampleLabel);
    if (sampleTable)
        layout->addWidget(sampleTable);
    layout->addWidget(libraryLabel);
    if (libraryTable)
        layout->addWidget(libraryTable);
}

// Both tables share curItem, so choosing a library picture clears the mark on a sample and the
// other way round.
void ZeCompareWidget::setCurItem(ZeThumbImage* item)
{
    if (item == curItem)
        return;
    if (curItem)
        curItem->setSelected(false);
    curItem = item;
    if (curItem)
        curItem->setSelected(true);
}

void ZeCompareWidget::onSampleItemClicked()
{
    auto* item = qobject_cast<ZeThumbImage*>(sender());
    if (!item || item->index < 0 || item->index >= sampleList.size())
        return;
    // This returns early for the item already chosen, but the signal below is still sent, so a
    // second click reports the picture again.
    setCurItem(item);
    emit imageCompared(sampleList.at(item->index));
}

void ZeCompareWidget::onLibraryItemClicked()
{
    auto* item = qobject_cast<ZeThumbImage*>(sender());
    if (!item || item->index < 0 || item->index >= libraryList.size())
        return;
    setCurItem(item);
    emit imageCompared(libraryList.at(item->index));
}
