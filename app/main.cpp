#include "Unit1.h"
#include "Unit2.h"
#include "platform/style.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VORLENTA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vorlenta32.xpm")));
    QApplication::setStyle(new platform::PlatformStyle);

    TMain mainWindow;
    TAboutBox aboutBox;
    mainWindow.show();
    return QApplication::exec();
}
