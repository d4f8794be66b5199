/*
 * Runs the SNMP agent: parses the MIB table, builds the object server, opens the agent socket in a
 * private temporary folder and starts snmpd. snmpd's configuration is generated from the table,
 * the access settings and the fault switches. When set_fault or clear_faults alter what snmpd must
 * register or show, snmpd is started again from a fresh configuration. Held requests are then
 * offered for release. start must succeed before the fault methods are called, since they use
 * pass_server.
 */
#include "sim/Snmp_Service.h"

#include "sim/Snmp_Object_Server.h"
#include "sim/Snmp_Pass_Server.h"
#include "sim/Snmpd_Config.h"
#include "sim/Snmpd_Process.h"

#include <QHostAddress>
#include <QUdpSocket>

namespace {

// True when oid equals prefix or lies below it.
bool covers(const QVector<int> &prefix, const QVector<int> &oid)
{
    return oid.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

// Binds port 0 on loopback so the system picks a free port, or returns 0 on failure. The probe
// closes on return, so the port may be taken again before snmpd binds it, which is why run_snmpd
// retries.
quint16 free_udp_port()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return 0;
    return probe.localPort();
}

} // namespace

Snmp_Service::Snmp_Service(Controller_Data &controller, QObject *parent)
    : QObject(parent), data(controller), dir(QDir::tempPath() + QStringLiteral("/krd7-snmp-XXXXXX"))
{
}

Snmp_Service::~Snmp_Service()
{
    // snmpd's pipes closed (and the relays ended) free an snmpd that waits for a held answer
    delete pass_server;
    pass_server = nullptr;
    snmpd.reset();
}

bool Snmp_Service::start(const QString &table_text, quint16 port, const QString &snmpd_program,
                         const QString &relay, QString *error)
{
    if (!Mib_Table::parse(table_text, &table, error))
        return false;
    objects = std::make_unique<Snmp_Object_Server>(table, data, faults);
    if (!objects->error().isEmpty()) {
        *error = objects->error();
        return false;
    }
    // A blank in the folder or relay path would split relay_command, and the pass_persist line
    // built from it, into extra words.
    if (!dir.isValid() || dir.path().contains(QLatin1Char(' ')) || relay.contains(QLatin1Char(' '))) {
        *error = QStringLiteral("no private folder without blanks for the SNMP agent");
        return false;
    }
    const QString socket = dir.filePath(QStringLiteral("agent.sock"));
    pass_server = new Snmp_Pass_Server(*objects, faults, requests, this);
    if (!pass_server->listen(socket, error))
        return false;
    relay_command = relay + QLatin1Char(' ') + socket;
    snmpd = std::make_unique<Snmpd_Process>(snmpd_program, dir.path());
    agent_port = port;
    // Port 0 means this side picks the port, so run_snmpd may move to another one when it is
    // taken.
    port_chosen = port == 0;
    return run_snmpd(error);
}

bool Snmp_Service::run_snmpd(QString *error)
{
    // Up to five starts. A picked port is picked afresh on each retry, and a restart first tries
    // the port already in use; a given port is tried once.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (port_chosen && (agent_port == 0 || attempt > 0))
            agent_port = free_udp_port();
        bool port_in_use = false;
        if (snmpd->start(config_text(), error, &port_in_use)) {
            // Records the fault state this configuration was built from, so clear_faults can tell
            // whether snmpd needs a restart.
            config_faults = faults.missing_targets();
            config_faults.append(faults.end_of_view());
            return true;
        }
        if (!port_in_use || !port_chosen)
            return false;
    }
    return false;
}

QString Snmp_Service::config_text() const
{
    Snmpd_Config c;
    c.port = agent_port;
    c.access = data.snmp_access;
    c.view_root = table.find(table.root)->oid;
    c.handler = relay_command;
    // the view ends after the object: every later subtree is cut out, level by level
    const QVector<int> end = faults.end_of_view();
    if (!end.isEmpty()) {
        const Mib_Object *node = nullptr;
        for (const Mib_Object &o : table.objects)
            if (o.oid == end)
                node = &o;
        // Walking up from the end object to the root, each level's later siblings are excluded.
        // E.g. with root .1 and end .1.2.3, the excluded subtrees are .1.2.4 and .1.3.
        while (node && node->name != table.root) {
            for (const Mib_Object *sibling : table.children(node->parent))
                if (sibling->arc > node->arc)
                    c.view_excluded.append(sibling->oid);
            node = table.find(node->parent);
        }
    }
    // a group that is missing, or wholly past the view's end, has no handler: snmpd would ask a
    // handler past the end for every object it holds, only to drop each from the view
    const auto missing = faults.missing_targets();
    for (const Mib_Object *group : table.groups()) {
        bool absent = false;
        for (const auto &target : missing)
            absent = absent || covers(target, group->oid);
        for (const auto &cut : qAsConst(c.view_excluded))
            absent = absent || covers(cut, group->oid);
        if (!absent)
            c.registrations.append(group->oid);
    }
    return c.text();
}

QString Snmp_Service::set_fault(const QString &text)
{
    Snmp_Fault_Rule rule;
    QString message;
    const auto resolve = [this](const QString &name) {
        const Mib_Object *o = table.find(name);
        return o ? o->oid : QVector<int>();
    };
    if (!Snmp_Fault_Rule::parse(text, resolve, &rule, &message))
        return QStringLiteral("error ") + message;
    faults.set(rule);
    // Only a rule that changes the configuration restarts snmpd; once the rule is set without
    // error, held requests are offered for release either way.
    if (rule.changes_config()) {
        QString error;
        if (!run_snmpd(&error))
            return QStringLiteral("error the agent did not restart: ") + error;
    }
    pass_server->release_held();
    return QStringLiteral("ok");
}

bool Snmp_Service::clear_faults(const QString &target)
{
    bool cleared = true;
    // An empty target clears every rule and reports true; otherwise the result is faults.clear's.
    if (target.isEmpty())
        faults.clear_all();
    else
        cleared = faults.clear(target);
    QVector<QVector<int>> now = faults.missing_targets();
    now.append(faults.end_of_view());
    // Compared with the running configuration's fault state, so clearing a rule that never changed
    // the configuration restarts nothing.
    if (now != config_faults) {
        QString error;
        if (!run_snmpd(&error))
            qWarning("krd7-sim: the SNMP agent did not restart: %s", qPrintable(error));
    }
    pass_server->release_held();
    return cleared;
}

QStringList Snmp_Service::fault_texts() const
{
    QStringList list;
    for (const auto &r : faults.rules())
        list << r.text();
    return list;
}
