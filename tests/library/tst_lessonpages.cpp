/*
 * Checks the lesson pages from the images in the resources up to the finished widgets. The widget
 * starts on a page of cards with index -1; a card click or presentAt puts a lesson page into the
 * stack, and stepping past either end removes it and returns to the cards. The tests follow this
 * through the index, the button captions, the stack's count and the lifetime of the old page. The
 * texts and the scale of 1 are set once in initTestCase, and each widget test builds its own page.
 */
#include "zebasewidget.h"
#include "zeglobal.h"
#include "zeimageview.h"
#include "zemaploader.h"
#include "zepopoverwidget.h"
#include "zescopepresentwidget.h"
#include "zescopewidget.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {
// Reads the captions the page writes into its navigation buttons.
class ScopePage : public ZeScopeWidget
{
public:
    QString left() const { return m_leftLabel->text(); }
    QString right() const { return m_rightLabel->text(); }
};

QString text(const char* key) { return ZeMapLoader::instance().value(key); }
} // namespace

class TestLessonPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixed pixel sizes below, such as the 375 x 150 bubbles, hold at scale 1.
        g_windowRatio = 1.0f;
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
    }

    // The lesson index is a file's place in the folder, so it holds exactly these.
    void resourceFolders()
    {
        // Sorted by name, the files give the lesson indices: 0 compound, 1 camera, 2 stereo. A new
        // or renamed file would shift them and break the pairing with the titles and captions used
        // below.
        const QStringList lessons = QDir(":/images/microscope").entryList(QDir::Files, QDir::Name);
        QCOMPARE(lessons, (QStringList{"Compound Microscope.png", "Digital Camera.png", "Stereo Microscope.png"}));
        // Thumbnails must carry the same file names in the same order as the full pictures.
        QCOMPARE(QDir(":/images/microscope/thumbnail").entryList(QDir::Files, QDir::Name), lessons);
        // A picture that cannot be loaded has size 0 x 0, so the size checks also catch a missing
        // or unreadable file.
        QCOMPARE(QImage(":/images/microscope/Digital Camera.png").size(), QSize(1920, 1160));
        QCOMPARE(QImage(":/images/microscope/thumbnail/Compound Microscope.png").size(), QSize(480, 608));
        // The thumbnail keeps the picture's proportions: 480 * 1920 / 1160 = 794.5, stored as 794.
        QCOMPARE(QImage(":/images/microscope/thumbnail/Digital Camera.png").size(), QSize(794, 480));
        QCOMPARE(QImage(":/images/microscope/thumbnail/Stereo Microscope.png").size(), QSize(480, 480));
        for (const char* step : {"1a", "1b", "2a", "2b", "3a", "3b", "4a", "4b"}) {
            const QString path = QString(":/images/microscope/camera/%1.jpg").arg(step);
            QCOMPARE(QImage(path).size(), QSize(360, 360));
        }
    }

    void cards()
    {
        ScopePage page;
        QCOMPARE(page.files().size(), 3);
        QCOMPARE(page.files()[0].name, QString("Compound Microscope"));
        QCOMPARE(page.files()[2].path, QString(":/images/microscope/Stereo Microscope.png"));
        QCOMPARE(page.cards().size(), 3);
        // -1 stands for "no lesson shown"; both navigation buttons are hidden in that state.
        QCOMPARE(page.curIndex(), -1);
        QVERIFY(page.leftButton()->isHidden());
        QVERIFY(page.rightButton()->isHidden());
        QCOMPARE(page.stackedWidget()->currentWidget(), page.cardsPage());
        const QList<const char*> names = {"id_cm", "id_dc", "id_sm"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(page.cards()[i]->id(), i);
            auto* item = page.cards()[i]->findChild<ZeScopeItem*>();
            QVERIFY(item);
            QCOMPARE(item->nameLabel()->text(), text(names[i]));
        }
    }

    void present_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("pageClass");
        // At the two ends the outer button leads back to the cards, so it reads id_back instead of
        // a neighbour's name.
        QTest::newRow("compound") << 0 << text("id_back").toUpper() << text("id_dc").toUpper()
                                  << "ZeScopePresentWidget";
        QTest::newRow("camera") << 1 << text("id_cm").toUpper() << text("id_sm").toUpper() << "ZeCamPresentWidget";
        QTest::newRow("stereo") << 2 << text("id_dc").toUpper() << text("id_back").toUpper()
                                << "ZeScopePresentWidget";
    }

    void present()
    {
        QFETCH(int, index);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, pageClass);
        ScopePage page;
        // Emitting the card's signal stands in for a mouse click, so the page need not be shown or
        // laid out.
        emit page.cards()[index]->clicked(index);
        QCOMPARE(page.curIndex(), index);
        QCOMPARE(page.left(), left);
        QCOMPARE(page.right(), right);
        QVERIFY(!page.leftButton()->isHidden());
        QVERIFY(!page.rightButton()->isHidden());
        QVERIFY(page.lessonPage());
        QCOMPARE(QString(page.lessonPage()->metaObject()->className()), pageClass);
        QCOMPARE(page.stackedWidget()->currentWidget(), page.lessonPage());
        // The cast gives null for the camera lesson, which has its own page class, so these checks
        // run for the two microscopes only. Lesson index and kind differ: stereo is index 2 but
        // kind 1.
        if (auto* scope = qobject_cast<ZeScopePresentWidget*>(page.lessonPage())) {
            QCOMPARE(scope->kind(), index == 0 ? 0 : 1);
            QCOMPARE(scope->infoWidget()->title(), text(index == 0 ? "id_cm" : "id_sm"));
        }
    }

    // Stepping deletes the old page each time and, past either end, returns
    // to the cards with both buttons hidden.
    void navigation()
    {
        ScopePage page;
        page.presentAt(0);
        // A QPointer turns null when its widget is destroyed, so it can show the deletion without
        // touching freed memory.
        QPointer<QWidget> first = page.lessonPage();
        page.onRightBtnClicked();
        // QTRY_VERIFY runs the event loop while it waits, so a deferred deletion would pass here.
        // The plain QVERIFY checks further down need the page gone by the time the call returns.
        QTRY_VERIFY(first.isNull());
        QCOMPARE(page.curIndex(), 1);
        QVERIFY(qobject_cast<ZeCamPresentWidget*>(page.lessonPage()));
        page.onRightBtnClicked();
        QCOMPARE(page.curIndex(), 2);
        QPointer<QWidget> last = page.lessonPage();
        page.onRightBtnClicked();
        QVERIFY(last.isNull());
        QCOMPARE(page.curIndex(), -1);
        QVERIFY(!page.lessonPage());
        QVERIFY(page.leftButton()->isHidden());
        QVERIFY(page.rightButton()->isHidden());
        QCOMPARE(page.stackedWidget()->currentWidget(), page.cardsPage());
        // A count of 1 means that the cards page alone is left; a lesson that was hidden but not
        // removed would make it 2.
        QCOMPARE(page.stackedWidget()->count(), 1);

        page.presentAt(0);
        QPointer<QWidget> again = page.lessonPage();
        page.onLeftBtnClicked();
        QVERIFY(again.isNull());
        QCOMPARE(page.curIndex(), -1);
        QCOMPARE(page.stackedWidget()->currentWidget(), page.cardsPage());
        QCOMPARE(page.stackedWidget()->count(), 1);

        // Out of range with a lesson shown: the page goes once (a second delete
        // would be caught by the sanitizer build).
        page.presentAt(2);
        QPointer<QWidget> shown = page.lessonPage();
        // There are three lessons, so 7 is past the end and must lead to the cards just as
        // stepping out does.
        page.presentAt(7);
        QVERIFY(shown.isNull());
        QCOMPARE(page.curIndex(), -1);
        QCOMPARE(page.stackedWidget()->count(), 1);
        // Presenting while a lesson is shown replaces it.
        page.presentAt(0);
        QPointer<QWidget> a = page.lessonPage();
        page.presentAt(2);
        QVERIFY(a.isNull());
        // The cards page plus one lesson: the replaced page must not stay in the stack.
        QCOMPARE(page.stackedWidget()->count(), 2);
    }

    void cameraHowTo()
    {
        ScopePage page;
        page.presentAt(1);
        auto* cam = qobject_cast<ZeCamPresentWidget*>(page.lessonPage());
        QVERIFY(cam);
        QCOMPARE(cam->imageView()->image().size(), QSize(1920, 1160));
        const QList<ZePopoverWidget*> bubbles = cam->findChildren<ZePopoverWidget*>();
        QCOMPARE(bubbles.size(), 4);
        QStringList texts;
        for (ZePopoverWidget* b : bubbles) {
            // These values are shared by the four bubbles; 15 px of the width come on top of the
            // 360 px that match the step pictures.
            QCOMPARE(b->m_arrowPos, 2);
            QCOMPARE(b->m_bgColor, QColor("#bfefff"));
            QCOMPARE(b->size(), QSize(360 + 15, 150));
            texts << qobject_cast<QLabel*>(b->widget())->text();
        }
        // findChildren returns siblings in child order, so this also checks that the bubbles were
        // added in step order.
        QCOMPARE(texts, (QStringList{text("id_dc_step1"), text("id_dc_step2"), text("id_dc_step3"),
                                     text("id_dc_step4")}));
        for (const QString& t : texts)
            QVERIFY(!t.isEmpty());
        QStringList sheets;
        // The picture labels share one object name, by which both this search and their style
        // sheet rule find them. Renaming it in one place would leave the list empty or the
        // pictures unstyled.
        for (QLabel* l : cam->findChildren<QLabel*>("Imglbl"))
            sheets << l->styleSheet();
        QCOMPARE(sheets.size(), 8);
        // Two pictures, a and b, belong to each of the four steps, which gives the 8 sheets in
        // this order.
        int step = 0;
        for (const char* name : {"1a", "1b", "2a", "2b", "3a", "3b", "4a", "4b"}) {
            QCOMPARE(sheets[step++], QString("#Imglbl{border-image:url(:/images/microscope/camera/%1.jpg);border:none;}")
                                         .arg(name));
        }
    }

    // The card's zoom animation resizes its content, which recolours the name.
    void cardHoverColour()
    {
        ScopePage page;
        page.resize(1920, 900);
        page.show();
        // The card has to be on screen with a real size before its zoom can resize the content
        // that triggers the colour change.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        ZeBaseWidget* card = page.cards()[0];
        auto* item = card->findChild<ZeScopeItem*>();
        QVERIFY(item->nameLabel()->styleSheet().contains("#2f99bd"));
        QEvent enter(QEvent::Enter);
        // The event is sent straight to the card, so the result does not depend on where the mouse
        // pointer is.
        QApplication::sendEvent(card, &enter);
        // The scale is animated from 0.96 at rest to 1.0 under the pointer, so the test polls for
        // the end value instead of reading it once. The colour is polled separately because it
        // follows from the resize.
        QTRY_COMPARE(card->scale(), 1.0);
        QTRY_VERIFY(item->nameLabel()->styleSheet().contains("#2bbda9"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card, &leave);
        QTRY_COMPARE(card->scale(), 0.96);
        QTRY_VERIFY(item->nameLabel()->styleSheet().contains("#2f99bd"));
    }
};

QTEST_MAIN(TestLessonPages)
#include "tst_lessonpages.moc"
