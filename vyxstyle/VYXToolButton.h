#pragma once

#include <QToolButton>

// A tool button for designer-built forms and style sheets: alignment, checkability and text are
// Qt properties, and the button paints itself through the style in one call.
class VYXToolButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment alignment READ getAlignment WRITE setAlignment)
    Q_PROPERTY(bool toggle READ GetToggle WRITE SetToggle)
    Q_PROPERTY(QString text READ GetText WRITE SetText)
public:
    explicit VYXToolButton(QWidget* parent = nullptr);
    ~VYXToolButton() override;

    // Stored only; the pixmap style reads it when it draws the label. No repaint, no resize.
    void setAlignment(Qt::Alignment alignment) { mAlignment = alignment; }
    Qt::Alignment getAlignment() const { return mAlignment; }

    // Checkability, not the checked state.
    void SetToggle(bool toggle) { setCheckable(toggle); }
    bool GetToggle() const { return isCheckable(); }

    void SetText(const QString& text) { setText(text); }
    QString GetText() const { return text(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment mAlignment;
};
