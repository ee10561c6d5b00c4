#include "WendleCore/Layout/Mosaic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace wendle::Mosaic {

namespace {

// Most empty slots fill() lays out; beyond it the section falls back to layout().
constexpr double kMostSlots = 4096;

// Most entries of the balanced partition's two tables, (rows + 1) × (pictures
// + 1) of 16 bytes together: about 32 MB. Thousands of pictures of extreme
// aspect ask for hundreds of rows, whose tables would otherwise take
// gigabytes; such a section is split by its running sum instead.
constexpr std::int64_t kMostCells = std::int64_t(1) << 21;

double usable(double aspect) {
    if (std::isnan(aspect)) return 1;
    return std::clamp(aspect, 1e-4, 1e4);
}

std::vector<double> usable(const std::vector<double>& aspects) {
    std::vector<double> out;
    out.reserve(aspects.size());
    for (double a : aspects) out.push_back(usable(a));
    return out;
}

double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

bool finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

bool allFinite(const std::vector<QRectF>& frames) { return std::all_of(frames.begin(), frames.end(), finite); }

// Each row of a section too large for the tables ends where the running sum
// comes nearest the row's share of the whole (the earlier picture when two are
// as near), keeping at least one picture for every row: one pass, no table.
std::vector<Range> nearestSplits(const std::vector<double>& prefix, std::int64_t k, double target) {
    const auto n = static_cast<std::int64_t>(prefix.size()) - 1;
    std::vector<Range> ranges(k);
    std::int64_t at = 0;
    for (std::int64_t r = 1; r < k; ++r) {
        const double share = target * static_cast<double>(r);
        const std::int64_t lo = at + 1, hi = n - (k - r);
        std::int64_t j = lo;
        while (j < hi && prefix[j] < share) ++j;
        if (j > lo && share - prefix[j - 1] <= prefix[j] - share) --j;
        ranges[r - 1] = Range{at, j};
        at = j;
    }
    ranges[k - 1] = Range{at, n};
    return ranges;
}

std::vector<Range> balanced(const std::vector<double>& a, std::int64_t count) {
    const auto n = static_cast<std::int64_t>(a.size());
    if (n == 0) return {};
    const std::int64_t k = count <= 0 ? 1 : std::min(count, n);
    std::vector<double> prefix(n + 1, 0.0);
    for (std::int64_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + a[i];
    const double target = prefix[n] / static_cast<double>(k);
    // k ≤ n, so the product below cannot overflow for any list that fits in memory.
    if ((k + 1) * (n + 1) > kMostCells) return nearestSplits(prefix, k, target);

    const double inf = std::numeric_limits<double>::infinity();
    const auto width = n + 1;
    std::vector<double> cost((k + 1) * width, inf);
    std::vector<std::int64_t> split((k + 1) * width, 0);
    cost[0] = 0;
    // With positive aspects the row cost (sum - target)² obeys the quadrangle
    // inequality, so the earliest best split of row r never moves left as j
    // grows. Each row's table is therefore filled by halving the range of j
    // and searching only the splits between the neighbours' best ones: the
    // same splits as trying every i, in k·n·log n steps rather than k·n², so a
    // section of thousands of pictures lays out at once.
    struct Span {
        std::int64_t jFrom, jTo, iFrom, iTo;
    };
    std::vector<Span> spans;
    for (std::int64_t r = 1; r <= k; ++r) {
        const double* before = &cost[(r - 1) * width];
        spans.assign(1, Span{r, n, r - 1, n - 1});
        while (!spans.empty()) {
            const Span s = spans.back();
            spans.pop_back();
            const std::int64_t j = s.jFrom + (s.jTo - s.jFrom) / 2;
            double best = inf;
            std::int64_t at = s.iFrom;
            for (std::int64_t i = s.iFrom; i <= std::min(s.iTo, j - 1); ++i) {
                const double d = prefix[j] - prefix[i] - target;
                const double c = d * d + before[i];
                if (c < best) {
                    best = c;
                    at = i;
                }
            }
            cost[r * width + j] = best;
            split[r * width + j] = at;
            if (s.jFrom < j) spans.push_back(Span{s.jFrom, j - 1, s.iFrom, at});
            if (j < s.jTo) spans.push_back(Span{j + 1, s.jTo, at, s.iTo});
        }
    }
    std::vector<Range> ranges(k);
    std::int64_t j = n;
    for (std::int64_t r = k; r >= 1; --r) {
        const std::int64_t i = split[r * width + j];
        ranges[r - 1] = Range{i, j};
        j = i;
    }
    return ranges;
}

}  // namespace

std::vector<Range> rows(const std::vector<double>& aspects, std::int64_t count) {
    return balanced(usable(aspects), count);
}

std::optional<std::vector<QRectF>> fill(const std::vector<double>& raw, std::int64_t rowCount, QSizeF size,
                                        double gap) {
    const std::vector<double> aspects = usable(raw);
    const double R = static_cast<double>(std::max<std::int64_t>(rowCount, 1));
    const double W = size.width();
    if (!(W > 0)) return std::nullopt;
    const double h = (size.height() - (R - 1) * gap) / R;
    if (!(h > 0)) return std::nullopt;

    // Flow the tiles into rows.
    std::vector<std::vector<double>> lines(1);
    double x = 0;
    for (double a : aspects) {
        const double w = std::min(a * h, W);
        if (!lines.back().empty() && x + w > W + 0.5) {
            lines.emplace_back();
            x = 0;
        }
        if (static_cast<double>(lines.size()) > R) return std::nullopt;
        lines.back().push_back(w);
        x = x + w + gap;
    }
    const double used = static_cast<double>(lines.size());
    const double end = x;

    std::vector<QRectF> frames;
    frames.reserve(aspects.size());
    for (std::size_t i = 0; i < lines.size() && !aspects.empty(); ++i) {
        const auto& line = lines[i];
        const double m = static_cast<double>(line.size());
        const double s = std::accumulate(line.begin(), line.end(), 0.0);
        const bool last = i + 1 == lines.size();
        double stretch = 1;
        if (!last && W / (s + (m - 1) * gap) <= 1.25) stretch = (W - (m - 1) * gap) / s;
        const double y = static_cast<double>(i) * (h + gap);
        double tx = 0;
        for (double w : line) {
            frames.emplace_back(tx, y, w * stretch, h);
            tx += w * stretch + gap;
        }
    }

    // Empty slots: after the last picture, then whole empty rows. Their number
    // is known before any is made, so a huge count is refused, not built.
    double slotsAfter = 0;
    const double free = W - end;
    if (!aspects.empty() && free >= 0.35 * h) slotsAfter = std::max(1.0, std::round(free / h));
    const double firstEmptyRow = aspects.empty() ? 0 : used;
    const double emptyRows = std::max(0.0, R - firstEmptyRow);
    double slotsPerRow = 0;
    if (emptyRows > 0 && W >= 0.35 * h) slotsPerRow = std::max(1.0, std::round(W / h));
    if (!(slotsAfter + emptyRows * slotsPerRow <= kMostSlots)) return std::nullopt;

    if (slotsAfter > 0) {
        const double c = slotsAfter;
        const double sw = (free - (c - 1) * gap) / c;
        const double y = (used - 1) * (h + gap);
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(c); ++i)
            frames.emplace_back(end + static_cast<double>(i) * (sw + gap), y, sw, h);
    }
    if (slotsPerRow > 0) {
        const double c = slotsPerRow;
        const double sw = (W - (c - 1) * gap) / c;
        // Both counts are within kMostSlots here, so they convert safely.
        const auto count = static_cast<std::int64_t>(emptyRows);
        for (std::int64_t k = 0; k < count; ++k) {
            const double y = (firstEmptyRow + static_cast<double>(k)) * (h + gap);
            for (std::int64_t i = 0; i < static_cast<std::int64_t>(c); ++i)
                frames.emplace_back(static_cast<double>(i) * (sw + gap), y, sw, h);
        }
    }
    if (!allFinite(frames)) return std::nullopt;
    return frames;
}

std::vector<QRectF> layout(const std::vector<double>& raw, std::int64_t rowCount, QSizeF size, double gap) {
    const std::vector<double> aspects = usable(raw);
    const std::vector<Range> ranges = balanced(aspects, rowCount);
    if (ranges.empty()) return {};
    const double W = size.width();

    std::vector<double> natural;
    for (const Range& range : ranges) {
        const double s = std::accumulate(aspects.begin() + range.first, aspects.begin() + range.end, 0.0);
        const double m = static_cast<double>(range.end - range.first);
        natural.push_back((W - (m - 1) * gap) / s);
    }
    const double scale = (size.height() - static_cast<double>(ranges.size() - 1) * gap) / sum(natural);

    std::vector<QRectF> frames;
    frames.reserve(aspects.size());
    double y = 0;
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        const Range& range = ranges[r];
        const double s = std::accumulate(aspects.begin() + range.first, aspects.begin() + range.end, 0.0);
        const double m = static_cast<double>(range.end - range.first);
        const double rowHeight = natural[r] * scale;
        double x = 0;
        for (std::int64_t i = range.first; i < range.end; ++i) {
            const double w = aspects[i] / s * (W - (m - 1) * gap);
            frames.emplace_back(x, y, w, rowHeight);
            x += w + gap;
        }
        y += rowHeight + gap;
    }
    if (!allFinite(frames)) return {};
    return frames;
}

std::int64_t grownRows(const std::vector<double>& aspects, std::int64_t preferred) {
    // Aspects held within 1/10000 ... 10000 keep the root small enough to convert.
    const double rows = std::round(std::sqrt(sum(usable(aspects)) / 1.6));
    return std::max(static_cast<std::int64_t>(rows), preferred);
}

std::vector<QRectF> section(const std::vector<double>& aspects, std::int64_t preferred, QSizeF size, double gap) {
    if (auto frames = fill(aspects, preferred, size, gap)) return *frames;
    return layout(aspects, grownRows(aspects, preferred), size, gap);
}

QSizeF grown(const std::vector<double>& raw, std::int64_t preferredCount, double width, double height, double gap) {
    const QSizeF current(width, height);
    if (raw.empty() || fill(raw, preferredCount, current, gap)) return current;
    const std::vector<double> aspects = usable(raw);
    const std::int64_t preferred = std::max<std::int64_t>(preferredCount, 1);
    const double g = static_cast<double>(grownRows(aspects, preferred));
    const double p = static_cast<double>(preferred);
    const double h = (height - (p - 1) * gap) / p;
    const double n = static_cast<double>(aspects.size());
    const double w = std::round(gap * (n / g - 1) + sum(aspects) * h / g);
    const double grownHeight = std::round(g * h + (g - 1) * gap);
    if (!std::isfinite(w) || !std::isfinite(grownHeight)) return current;
    return QSizeF(std::max(width, w), std::max(height, grownHeight));
}

double width(const std::vector<double>& aspects, std::int64_t rows, double height, double min, double max) {
    const double total = sum(usable(aspects));
    if (aspects.empty() || rows <= 0 || !(total > 0)) return min;
    const double r = static_cast<double>(rows);
    double w = std::round(height * total / (r * r));
    if (w > max) w = max;
    if (w < min) w = min;
    return std::isfinite(w) ? w : min;
}

std::int64_t rowCount(std::int64_t items, std::int64_t preferred) {
    // The extra term is never negative, so a preferred count of 6 or more is 6,
    // and below that the sum cannot overflow.
    if (preferred >= 6) return 6;
    const std::int64_t extra = items > 12 ? (items - 12) / 16 : 0;
    return std::clamp<std::int64_t>(preferred + extra, 1, 6);
}

}  // namespace wendle::Mosaic
