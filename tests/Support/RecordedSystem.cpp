#include "Support/RecordedSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace TestVolumes {

RecordedSystem::RecordedSystem() {
    QDir().mkpath(dir_.filePath("sys"));
    QDir().mkpath(dir_.filePath("disk"));
    QFile table(dir_.filePath("mountinfo"));
    if (!table.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot make " << table.fileName().toStdString();
}

void RecordedSystem::file(const QString& path, const QByteArray& content) {
    const QString full = dir_.filePath("sys/" + path);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) ADD_FAILURE() << full.toStdString();
}

void RecordedSystem::link(const QString& path, const QString& target) {
    const QString full = dir_.filePath("sys/" + path);
    QDir().mkpath(QFileInfo(full).path());
    if (!QFile::link(target, full)) ADD_FAILURE() << "cannot link " << full.toStdString();
}

void RecordedSystem::disk(const QString& devicePath, const QString& name, const QString& number,
                          const QString& partNumber, const QByteArray& removable, const QByteArray& rotational) {
    const QString node = "devices/" + devicePath + "/block/" + name;
    file(node + "/removable", removable + "\n");
    file(node + "/queue/rotational", rotational + "\n");
    link("dev/block/" + number, "../../" + node);
    if (!partNumber.isEmpty()) {
        file(node + "/" + name + "1/partition", "1\n");
        link("dev/block/" + partNumber, "../../" + node + "/" + name + "1");
    }
    if (devicePath != u"virtual") link(node + "/device", "../../../" + devicePath.section(u'/', -1));
}

void RecordedSystem::mount(const QByteArray& line) {
    QFile table(dir_.filePath("mountinfo"));
    if (!table.open(QIODevice::Append) || table.write(line + "\n") != line.size() + 1) {
        ADD_FAILURE() << "cannot write the mount table";
    }
}

Platform::VolumeSources RecordedSystem::sources() const {
    return {.mountInfo = dir_.filePath("mountinfo"), .sysfs = dir_.filePath("sys"), .devDisk = dir_.filePath("disk"),
            .probeDevices = false};
}

}  // namespace TestVolumes
