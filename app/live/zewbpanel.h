/*
 * Declares a common white-balance interface and three sections behind it, so that one set of
 * connections and calls serves whichever section is in use. Readings go in through virtual
 * setters, and user changes come out through signals that only the base declares. The control
 * pointers are null until initConent has run, and the setters, initParams and enablePanel use them
 * unchecked.
 */
#ifndef ZEWBPANEL_H
#define ZEWBPANEL_H

#include "zepanel.h"

#include <QList>

class QCheckBox;
class QVBoxLayout;
class ZeButton;
class ZeValueControl;

// The white-balance sections. The base declares what the camera page wires;
// each kind takes only the readings it has a control for.
class ZeWbPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeWbPanel(QWidget* parent = nullptr);

    // Not pure virtual: the empty defaults let a caller pass every reading to any section.
    virtual void setWbTemp(long value);
    virtual void setWbTint(long value);
    virtual void setWbR(long value);
    virtual void setWbG(long value);
    virtual void setWbB(long value);

signals:
    // Only ZeTWbPanel emits this.
    void awbOnce();
    // state is 1 for automatic and 0 for manual, sent on a click and not when initParams sets the
    // checkbox.
    void awbStateChanged(int state);
    // This and the signals below carry user changes and applied defaults, not camera readings.
    void wbTempValueChanged(long value);
    void wbTintValueChanged(long value);
    void wbRValueChanged(long value);
    void wbGValueChanged(long value);
    void wbBValueChanged(long value);
};

// Automatic white balance and colour temperature.
class ZeAWbPanel : public ZeWbPanel
{
    Q_OBJECT
public:
    explicit ZeAWbPanel(QWidget* parent = nullptr);

    void setWbTemp(long value) override;

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    QCheckBox* m_awbCkb = nullptr;
    ZeValueControl* m_temp = nullptr;
    ZeButton* m_defBtn = nullptr;

private slots:
    void onWbCkbClicked();
    void onDefBtnClicked();

private:
    // Taken from the latest records and read by enablePanel.
    bool m_awbSupported = false;
    // Separate from m_defWired because the checkbox is wired only once a record supports automatic
    // balance, the button on the first initParams.
    bool m_awbWired = false;
    bool m_defWired = false;
};

// Automatic white balance and the red, green and blue gains.
class ZeRgbWbPanel : public ZeWbPanel
{
    Q_OBJECT
public:
    explicit ZeRgbWbPanel(QWidget* parent = nullptr);

    void setWbR(long value) override;
    void setWbG(long value) override;
    void setWbB(long value) override;

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    QCheckBox* m_awbCkb = nullptr;
    ZeValueControl* m_r = nullptr;
    ZeValueControl* m_g = nullptr;
    ZeValueControl* m_b = nullptr;
    ZeButton* m_defBtn = nullptr;

private slots:
    void onWbCkbClicked();
    void onDefBtnClicked();

private:
    bool m_awbSupported = false;
    bool m_awbWired = false;
    bool m_defWired = false;
};

// Colour temperature and tint with a one-shot balance.
class ZeTWbPanel : public ZeWbPanel
{
    Q_OBJECT
public:
    explicit ZeTWbPanel(QWidget* parent = nullptr);

    void setWbTemp(long value) override;
    void setWbTint(long value) override;

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    ZeValueControl* m_temp = nullptr;
    ZeValueControl* m_tint = nullptr;
    ZeButton* m_onceBtn = nullptr;
    ZeButton* m_defBtn = nullptr;

private slots:
    void onDefBtnClicked();

private:
    // Set by the first initParams, so that later ones do not connect the buttons again.
    bool m_wired = false;
};

#endif
