#pragma once
#include "WendleCore/Share/PendingSwitchOff.h"
#include "WendleCore/Share/ShareSnapshot.h"
#include "WendleCore/Share/ShareState.h"
#include "WendleCore/Share/ShootDay.h"

#include "Support/HostileJson.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

// Small, complete share records for the tests: every kind and every optional
// field set, sources that name local files.
namespace ShareFixtures {

inline const QUuid kBoard("{6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10}");
inline const QUuid kLink("{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
inline const QUuid kScene("{11111111-2222-4333-8444-555555555555}");
inline const QUuid kShot("{AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE}");

// Whole seconds, so the internet form keeps them exactly.
inline Date at(double unixSeconds) { return Date::fromUnix(unixSeconds); }

inline wendle::WebFingerprint fp(const char* bytes) { return wendle::WebFingerprint::of(QByteArray(bytes)); }

wendle::ShareSnapshot fullPage();
wendle::ShootDaySnapshot fullShootDay();
wendle::ShareState fullState();
wendle::PhoneLink fullPhoneLink();

std::set<std::string> keysOf(const JsonKit::Json& j);

// Each strict-reader row: how a good document is spoiled, and where the read
// must fail (nothing: it must read).
struct Damage {
    const char* change;
    std::function<void(JsonKit::Json&)> edit;
    std::optional<std::string> failsAt;
};

// Each damaged copy of `good` fails where its row says, or reads.
template <class T>
void expectStrict(const JsonKit::Json& good, const std::vector<Damage>& rows, std::function<JsonKit::Result<T>(const JsonKit::Json&)> read) {
    for (const Damage& row : rows) {
        SCOPED_TRACE(row.change);
        JsonKit::Json j = good;
        row.edit(j);
        const auto r = read(j);
        if (row.failsAt) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.problem().path, *row.failsAt);
        } else {
            ASSERT_TRUE(r) << r.problem().text().toStdString();
        }
    }
}

// A record read with its dates in one form.
template <class T>
JsonKit::Result<T> readIn(const JsonKit::Json& j, JsonKit::DateForm form) {
    return JsonKit::read<T>(j, [form](const JsonKit::Json& v) { return T::fromJson(v, form); });
}

// The hostile-input generator's reader for a record whose dates take `form`.
template <class T>
HostileJson::Outcome readRecordIn(const std::string& text, JsonKit::DateForm form) {
    HostileJson::Outcome o;
    const auto parsed = JsonKit::parse(text);
    const auto first = parsed ? readIn<T>(*parsed, form) : JsonKit::Result<T>(parsed.problem());
    if (!first) {
        o.failedAt = first.problem().path;
        o.note = first.problem().text().toStdString();
        return o;
    }
    o.read = true;
    const auto written = JsonKit::dump(first->toJson(form));
    const auto again = written ? readIn<T>(*JsonKit::parse(*written), form) : JsonKit::Result<T>(written.problem());
    o.roundTrips = again && *again == *first;
    if (!o.roundTrips) o.note = "did not read back the same";
    return o;
}

}  // namespace ShareFixtures
