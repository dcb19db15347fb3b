#ifndef ZEDISPLAYWIDGET_H
#define ZEDISPLAYWIDGET_H

#include "zeborderstyle.h"
#include "zefinfo.h"
#include "zemeasurebar.h"
#include "zeshape.h"

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class ZeDisplayImageView;
class ZeMeasureBar;
class ZePanelWidget;
class ZeTimerLabel;

// The page on which a picture is shown, annotated and saved: the live camera
// picture (live) or a stored picture file. It sits between the tool bar, the
// canvas, the side panel and the Save and Cancel buttons and turns the
// clicks of each into the actions of the others.
class ZeDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    ZeDisplayWidget(bool live, QWidget* parent = nullptr);
    ~ZeDisplayWidget() override;

    void present(void* rgb, int width, int height);
    void presentWithFilePath(const tagZE_FInfo& info);
    void enableUI(const bool& enable);
    void doSnap(const bool& on);
    void doRecord(const bool& on);

    // The folder and name the save dialog proposes for a live picture.
    static QString pictureFolder();
    static QString proposedName(const QDateTime& when);
    // The path that is written: ".JPG" is added to a name without a suffix.
    static QString savePath(const QString& chosen);
    // Writes through a temporary file, so a failed write leaves an existing
    // file as it was. False when nothing was written.
    static bool writePicture(const QImage& image, const QString& path);

    bool isSnapshot() const { return m_snapshot; }
    int curAction() const { return m_curAction; }
    const QString& filePath() const { return m_filePath; }

    ZePanelWidget* m_panelWidget;
    ZeDisplayImageView* m_view;
    ZeDisplayImageView* m_compareView = nullptr;
    ZeMeasureBar* m_measureBar;
    QHBoxLayout* m_imageLayout;
    QPushButton* m_saveBtn;
    QPushButton* m_cancelBtn;
    ZeTimerLabel* m_timerLabel;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onBarActionClicked(int act, bool bCheckable);
    void onShapeSelected(ZeShape* shape);
    void onCanUndoChanged(bool canUndo);
    void onCanRedoChanged(bool canRedo);
    void onRoiCroped(const QRect& rect);
    void onRoiSelected(const QRect& rect);
    void onShapeColorChanged(const QColor& color);
    void onShapeLineStyleChanged(const int& style);
    void onShapeLineWidthChanged(const int& width);
    void onShapeFontFamilyChanged(const int& family);
    void onShapeFontSizeChanged(const int& size);
    void onPolySelected(const eShapeType& type);
    void onStickerSelected(const QString& stickerPath);
    void onBorderSelected(const eBorderStyle& style);
    void onImageCompared(const tagZE_FInfo& info);
    void onCancelBtnClicked();
    void onSaveBtnClicked();

private:
    void setCurCheckedAction(const eAction& act);
    void cleanMeasurePanel();
    void handlePolyShape(ZeShape* shape);
    void handleSticker();
    void handleBorder();
    void handleComapreImage();
    void compareImage(tagZE_FInfo* info);
    void endComparison();
    void setPanelTitle(const char* key);
    void setPanelTitleText(const QString& text);
    void showStyleWidgets(bool color, bool lineStyle, bool lineWidth, bool font);
    QString askSaveName();
    void endEditing();

    bool m_live;
    bool m_snapshot = false;
    eAction m_curAction = ACTION_NONE;
    QString m_filePath;
};

#endif
