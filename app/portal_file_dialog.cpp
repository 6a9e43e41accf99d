// SPDX-License-Identifier: MIT
#include "app/portal_file_dialog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QUrl>
#include <QWidget>

#include "app/input_file_dialog.h"

namespace verbalix::detail {

// The file types as the portal's a(sa(us)) takes them: (name, [(0 for a glob, glob)]).
struct PortalGlob {
    uint kind = 0;
    QString glob;
};
struct PortalFileType {
    QString name;
    QList<PortalGlob> globs;
};

}  // namespace verbalix::detail

// These declarations have to stand outside the namespace, after the complete types and before the
// first QVariant::fromValue() on them.
Q_DECLARE_METATYPE(verbalix::detail::PortalGlob)
Q_DECLARE_METATYPE(verbalix::detail::PortalFileType)

namespace verbalix::detail {

// The structure calls make the two fields one D-Bus struct, (us). The order in which they are
// written is the wire format, so the reading operator must keep the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalGlob& glob) {
    out.beginStructure();
    out << glob.kind << glob.glob;
    out.endStructure();
    return out;
}
// Registering a type with QtDBus needs both directions, although choosePortalFile() only sends
// these types.
const QDBusArgument& operator>>(const QDBusArgument& in, PortalGlob& glob) {
    in.beginStructure();
    in >> glob.kind >> glob.glob;
    in.endStructure();
    return in;
}
// Writing the list uses the operator for PortalGlob on each element, which gives the nested form
// (sa(us)).
QDBusArgument& operator<<(QDBusArgument& out, const PortalFileType& type) {
    out.beginStructure();
    out << type.name << type.globs;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalFileType& type) {
    in.beginStructure();
    in >> type.name >> type.globs;
    in.endStructure();
    return in;
}

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kFileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// How long the portal may take to start and say that it is there.
constexpr int kProbeTimeoutMs = 3000;
constexpr unsigned kFirstFolderVersion = 4;  // OpenFile takes current_folder from then on
// The answers that choosePortalFile() tells apart; any other code counts as no answer at all.
constexpr uint kChosen = 0;
constexpr uint kCancelled = 1;

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window the portal keeps its dialog over: "x11:" and the X window in hexadecimal; on
// other window systems none is named.
QString parentWindow(QWidget* owner) {
    // An empty string tells the portal that there is no parent. The window id 60817415 gives
    // "x11:3a00007"; window() is taken because the owner may be a child widget.
    if (owner == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    return QStringLiteral("x11:") + QString::number(owner->window()->winId(), 16);
}

}  // namespace

// Waits for the portal's answer to one request.
class PortalAnswer : public QObject {
    Q_OBJECT

public:
    QEventLoop loop;
    bool answered = false;
    // Starts as a value that is neither kChosen nor kCancelled.
    uint response = 2;
    QStringList uris;

public slots:
    // The SLOT() strings in choosePortalFile() find this slot by name and parameter types at run
    // time, so a change here must be made there too. Results without "uris" leave the list empty,
    // which is later taken as a cancel.
    void gotResponse(uint code, const QVariantMap& results) {
        answered = true;
        response = code;
        uris = results.value(QStringLiteral("uris")).toStringList();
        loop.quit();
    }
};

// Blocks the caller for up to kProbeTimeoutMs. No bus, an error, a timeout and an empty reply all
// give 0.
unsigned portalFileChooserVersion() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return 0;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kFileChooser << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kProbeTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
    // Properties.Get wraps the value in a variant, hence the two steps; a value that is no number
    // comes out as 0.
    return reply.arguments().front().value<QDBusVariant>().variant().toUInt();
}

QString caseFreePattern(const QString& pattern) {
    QString glob;
    for (const QChar c : pattern) {
        // Only characters with two cases become a set. Digits, dots and wildcards stay as they
        // are, so "*.me1" gives "*.[mM][eE]1".
        if (c.toLower() != c.toUpper()) {
            glob += QStringLiteral("[") + c.toLower() + c.toUpper() + QChar(']');
        } else {
            glob += c;
        }
    }
    return glob;
}

// Keeps the order of the job's types, which matters because choosePortalFile() preselects the
// first filter.
std::vector<PortalFilter> portalFilters(const FileDialogSettings& settings) {
    std::vector<PortalFilter> filters;
    for (const FileType& type : settings.types) {
        PortalFilter filter{fromView(type.text), {}};
        for (const QString& pattern : qtNamePatterns(type.pattern)) {
            filter.patterns.push_back(caseFreePattern(pattern));
        }
        filters.push_back(filter);
    }
    return filters;
}

std::optional<QString> choosePortalFile(QWidget* owner, const FileDialogSettings& settings,
                                        const QString& directory, unsigned version) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    // QtDBus can only send types registered with it, and the lists need their own registration
    // besides their elements. This has to happen before the options are sent.
    qDBusRegisterMetaType<PortalGlob>();
    qDBusRegisterMetaType<QList<PortalGlob>>();
    qDBusRegisterMetaType<PortalFileType>();
    qDBusRegisterMetaType<QList<PortalFileType>>();

    // The request's path is known beforehand, so its answer is listened for before it is
    // asked: the answer may come before the reply that names the request.
    const QString token = QStringLiteral("verbalix%1").arg(QRandomGenerator::global()->generate());
    // The portal builds the request path from the caller's bus name without its colon and with
    // dots as underscores. For ":1.42" and the token "verbalix7" the path ends in
    // "/request/1_42/verbalix7".
    QString sender = bus.baseService().mid(1);
    sender.replace(QChar('.'), QChar('_'));
    const QString request = kObject + QStringLiteral("/request/") + sender + QChar('/') + token;
    PortalAnswer answer;
    bus.connect(kService, request, kRequest, QStringLiteral("Response"), &answer,
                SLOT(gotResponse(uint, QVariantMap)));
    // A portal that goes away leaves no answer to wait for.
    QDBusServiceWatcher gone(kService, bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &answer.loop,
                     &QEventLoop::quit);

    QList<PortalFileType> types;
    for (const PortalFilter& filter : portalFilters(settings)) {
        PortalFileType type{filter.name, {}};
        for (const QString& glob : filter.patterns) type.globs.push_back({0, glob});
        types.push_back(type);
    }
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    options.insert(QStringLiteral("multiple"), false);
    options.insert(QStringLiteral("filters"), QVariant::fromValue(types));
    // The preselected filter has to be one of those offered, so it is left out when there are
    // none.
    if (!types.isEmpty()) {
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(types.front()));
    }
    if (version >= kFirstFolderVersion && !directory.isEmpty()) {
        // The portal takes the folder as bytes in the file system's encoding with a closing zero
        // byte, which a QByteArray does not send unless it is appended.
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(directory).append('\0'));
    }
    QDBusMessage open =
        QDBusMessage::createMethodCall(kService, kObject, kFileChooser, QStringLiteral("OpenFile"));
    open << parentWindow(owner) << fromView(settings.title) << options;

    bool refused = false;
    // The call is asynchronous so that its reply, the Response signal and the loss of the service
    // can all arrive in the one event loop below. The handler refers to local variables, so the
    // function must not return while it can still run; the watcher and the loop are destroyed on
    // return.
    QDBusPendingCallWatcher call(bus.asyncCall(open));
    QObject::connect(&call, &QDBusPendingCallWatcher::finished, &answer.loop, [&] {
        const QDBusPendingReply<QDBusObjectPath> reply = call;
        if (reply.isError()) {
            refused = true;
            answer.loop.quit();
        } else if (reply.value().path() != request) {
            // An older portal names its requests itself.
            bus.connect(kService, reply.value().path(), kRequest, QStringLiteral("Response"),
                        &answer, SLOT(gotResponse(uint, QVariantMap)));
        }
    });
    // The portal's dialog is modal to the window; ours take no input meanwhile.
    do {
        // The loop ends on an answer, a refused call or the loss of the service, and the condition
        // then finds out which; a wake-up for none of these goes back to waiting. The service is
        // looked up only after a first wait, as the call itself may be what starts the portal.
        answer.loop.exec(QEventLoop::ExcludeUserInputEvents);
    } while (!answer.answered && !refused && bus.interface()->isServiceRegistered(kService));
    // Nothing, as opposed to an empty path, tells the caller that the portal did not settle the
    // choice.
    if (!answer.answered || (answer.response != kChosen && answer.response != kCancelled)) {
        return std::nullopt;
    }
    if (answer.response == kCancelled || answer.uris.isEmpty()) return QString();
    const QUrl chosen(answer.uris.front());
    return chosen.isLocalFile() ? chosen.toLocalFile() : QString();
}

}  // namespace verbalix::detail

#include "portal_file_dialog.moc"
