#include "app/app.h"

#include <QCoreApplication>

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

}  // namespace mirevo
