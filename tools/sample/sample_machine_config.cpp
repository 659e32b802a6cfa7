#include "sample_machine_config.h"

#include "xmsg.h"

#include <QSettings>
#include <QString>

void WriteMachineConfig(const std::string &path, const std::vector<SampleTitle> &titles)
{
    QSettings s(QString::fromStdString(path), QSettings::IniFormat);
    s.setValue(QStringLiteral("AutoCD"), 1);
    for (const auto &t : titles)
        for (const auto &d : t.spec.disks)
            s.setValue(QString::fromStdString(t.spec.shortName + "/Disks/" + d.label), 1);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw xmsg(path + ": cannot be written");
}
