#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QFrame;
class QWidget;

namespace VyxGui
{
class PushButton;
}

namespace clientcommon
{

// The about box: product picture on the left; logo, rights line, module versions, the
// copyright text beside the executable and the acknowledgment document on the right.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    AboutDialog(QWidget* parent, const QString& productName, const QString& headerTitle, const QPixmap& logo,
                const QPixmap& picture, quint32 version, const QString& versionText,
                const QString& documentFolder);

    // The text of the version line: the formatted version and the version text, without a
    // trailing blank.
    static QString VersionLine(quint32 version, const QString& versionText);

private Q_SLOTS:
    void SlotOpenOSA();

private:
    QWidget* GenerateImageFrame();
    QWidget* GenerateHeaderFrame();
    QWidget* GenerateTextFrame();
    QWidget* GenerateCopyrightFrame();
    QWidget* GenerateButtonFrame();
    void InitConnections();

    VyxGui::PushButton* mpCloseButton = nullptr;
    VyxGui::PushButton* mpOsaButton = nullptr;
    QString mProductName;
    QString mHeaderTitle;
    QPixmap mLogo;
    QPixmap mPicture;
    quint32 mVersion;
    QString mVersionText;
    QString mDocumentFolder;
};

} // namespace clientcommon
