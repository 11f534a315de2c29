/*
 * Sets up the program's one app object, its names for Qt and Qt's own Japanese texts, each through
 * plain calls on QCoreApplication.
 */
#include "app/app.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mirevo {

app& app::instance() {
    // Static storage: lives until the process ends.
    static app the_app;
    return the_app;
}

void app::register_names() {
    QCoreApplication::setOrganizationName(QStringLiteral("Mirevo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("mirevo.example"));
    QCoreApplication::setApplicationName(QStringLiteral("mirevo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIREVO_VERSION));
}

bool app::install_toolkit_translation() {
    // The running application object becomes the translator's parent, so the translator lives as
    // long as the application does.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load would otherwise stay unused until the application ends,
        // so it is deleted here.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace mirevo
