#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;

namespace VyxGui
{

// A colour swatch with a "..." button that opens the colour dialog.
class ColorSelectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSelectWidget(QWidget* parent = nullptr);
    explicit ColorSelectWidget(const QColor& color, QWidget* parent = nullptr);

signals:
    // A colour was chosen in the dialog, or set with sendSignal.
    void SigColorSelected(const QColor& rColor);
    // The "..." button was used, whether a colour was chosen or not.
    void SigClicked();

public slots:
    // An invalid colour is ignored.
    void SetColor(const QColor& rColor, bool sendSignal);
    void SetColor(const QColor& rColor);
    QColor GetColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OpenSelect();

private:
    void BuildLayout();

    QColor mColor;
    QLabel* mpSwatch;
    QToolButton* mpButton;
};

} // namespace VyxGui
