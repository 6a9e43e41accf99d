// SPDX-License-Identifier: MIT
// A stand-in for the desktop portal's file chooser on a private session bus: it writes
// down what it was asked (title, file types) and answers with the file it was given.
// usage: fake_portal RECORD FILE [cancel]   ("ready" on stdout once it is on the bus)
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <cstdio>

namespace {

// The file types as "name=pattern pattern" lines, from the a(sa(us)) of the request.
QStringList fileTypes(const QVariant& filters) {
    QStringList lines;
    const auto argument = filters.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QStringList patterns;
        argument.beginStructure();
        argument >> name;
        argument.beginArray();
        while (!argument.atEnd()) {
            uint kind = 0;
            QString pattern;
            argument.beginStructure();
            argument >> kind >> pattern;
            argument.endStructure();
            patterns.push_back(pattern);
        }
        argument.endArray();
        argument.endStructure();
        lines.push_back(name + QChar('=') + patterns.join(QChar(' ')));
    }
    argument.endArray();
    return lines;
}

class FileChooser : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)

public:
    FileChooser(QString record, QString answer, bool cancel)
        : record_(std::move(record)), answer_(std::move(answer)), cancel_(cancel) {}
    uint version() const { return 4; }

public slots:
    // The portal's method, named as D-Bus calls it.
    QDBusObjectPath OpenFile(  // NOLINT(readability-identifier-naming)
        const QString& parent, const QString& title, const QVariantMap& options) {
        QFile out(record_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QStringList lines = {
                QStringLiteral("title=") + title,
                QStringLiteral("parent=") + parent.section(QChar(':'), 0, 0),
                QStringLiteral("modal=") + options.value(QStringLiteral("modal")).toString()};
            lines += fileTypes(options.value(QStringLiteral("filters")));
            // A folder goes as bytes with a terminating zero.
            QByteArray folder = options.value(QStringLiteral("current_folder")).toByteArray();
            if (folder.endsWith('\0')) folder.chop(1);
            lines.push_back(QStringLiteral("folder=") + QString::fromUtf8(folder));
            out.write((lines.join(QChar('\n')) + QChar('\n')).toUtf8());
        }
        // The request's path, as the portal makes it from the caller's name and its token.
        QString sender = message().service().mid(1);
        sender.replace(QChar('.'), QChar('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/") +
                                sender + QChar('/') +
                                options.value(QStringLiteral("handle_token")).toString();
        QTimer::singleShot(0, this, [this, request] {
            QDBusMessage response = QDBusMessage::createSignal(
                request, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"));
            response << (cancel_ ? 1u : 0u)
                     << QVariantMap{{QStringLiteral("uris"),
                                     QStringList{QUrl::fromLocalFile(answer_).toString()}}};
            QDBusConnection::sessionBus().send(response);
        });
        return QDBusObjectPath(request);
    }

private:
    QString record_;
    QString answer_;
    bool cancel_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) return 2;
    FileChooser chooser(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                        argc == 4);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(
            QStringLiteral("/org/freedesktop/portal/desktop"), &chooser,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_portal.moc"
