#ifndef ZEMEASUREPICKERS_H
#define ZEMEASUREPICKERS_H

#include "zeborderstyle.h"
#include "zefinfo.h"
#include "zepanel.h"
#include "zeshape.h"
#include "zetable.h"

#include <QList>

class ZeThumbImage;

// The pickers of the measurement panel's flexible area: outline shapes,
// stickers, frame patterns and pictures to compare with. Each item is a
// thumbnail; a click on one emits the picker's signal.

// A picker table of five columns over the pictures of one resource folder.
class ZePickerTable : public ZeTable
{
    Q_OBJECT
public:
    explicit ZePickerTable(QWidget* parent = nullptr, int rowSpace = -1);

    // Files only, no symbolic links, by name; empty when the folder is missing.
    static QStringList folderFiles(const QString& folder);

protected:
    // A 40 x 40 item fitted inside its cell, added in row order.
    ZeThumbImage* addItem(const QString& path, int index, bool useThumbnail, bool fitInside);
};

class ZePolyShapeWidget : public ZePickerTable
{
    Q_OBJECT
public:
    explicit ZePolyShapeWidget(QWidget* parent = nullptr);

signals:
    void polySelected(const eShapeType& type);

private slots:
    void onPolyItemClicked();
};

class ZeBorderWidget : public ZePickerTable
{
    Q_OBJECT
public:
    explicit ZeBorderWidget(QWidget* parent = nullptr);

    void setCurBorderStyle(const eBorderStyle& style);

    ZeThumbImage* curItem = nullptr;

signals:
    void borderSelected(const eBorderStyle& style);

private slots:
    void onBorderItemClicked();
};

class ZeStickerWidget : public ZePickerTable
{
    Q_OBJECT
public:
    explicit ZeStickerWidget(QWidget* parent = nullptr);

    QList<tagZE_FInfo> stickerList;

signals:
    void stickerSelected(const QString& stickerPath);

private slots:
    void onStickerItemClicked();
};

// The sample pictures beside the program and the user's saved pictures, to
// show one beside the frozen frame. Both lists are read once, when built.
class ZeCompareWidget : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeCompareWidget(QWidget* parent = nullptr);

    void enablePanel(const bool&) override {}
    void initParams(const CamParams&) override {}
    void initConent() override;

    // The item becomes the selected one of both tables; null selects none.
    void setCurItem(ZeThumbImage* item);

    // The lists as the picker reads them, for the picker and its benchmark.
    static QList<tagZE_FInfo> readSamples(const QString& folder);
    static QList<tagZE_FInfo> readLibrary(const QString& folder);
    static QString sampleFolder();
    static QString libraryFolder();

    ZeThumbImage* curItem = nullptr;
    QList<tagZE_FInfo> sampleList;
    QList<tagZE_FInfo> libraryList;
    // The two tables; null when their list is empty.
    ZeTable* sampleTable = nullptr;
    ZeTable* libraryTable = nullptr;

signals:
    void imageCompared(const ZE_FInfo& info);

private slots:
    void onSampleItemClicked();
    void onLibraryItemClicked();

private:
    ZeTable* makeTable(const QList<tagZE_FInfo>& list, void (ZeCompareWidget::*slot)());
};

#endif
