#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>

// A copy of an MP4 at `to` with its video track's display matrix (a b c d, then
// the move x y, whole numbers as the track header stores them in 16.16) put in
// place of its own; empty when the copy cannot be made. For a clip of one
// track, as the ffmpeg program writes it (a track header of version 0).
inline QString withMovieMatrix(const QString& from, const QString& to, std::array<int, 6> m) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = in.readAll();
    const qsizetype tkhd = bytes.indexOf("tkhd");
    if (tkhd < 0 || bytes.size() < tkhd + 100 || bytes[tkhd + 4] != 0) return {};
    // The type, version and flags, five 32-bit fields, 8 reserved bytes, then
    // layer, group, volume and 2 reserved bytes come before the matrix.
    const qsizetype at = tkhd + 4 + 4 + 20 + 8 + 8;
    const auto put = [&](qsizetype i, qint32 v) {
        for (int k = 0; k < 4; ++k) bytes[at + 4 * i + k] = static_cast<char>((quint32(v) >> (24 - 8 * k)) & 0xFF);
    };
    const int one = 1 << 16;
    put(0, m[0] * one), put(1, m[1] * one), put(2, 0);
    put(3, m[2] * one), put(4, m[3] * one), put(5, 0);
    put(6, m[4] * one), put(7, m[5] * one), put(8, 1 << 30);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return {};
    return to;
}
