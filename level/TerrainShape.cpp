/*
 * Builds a height grid from seeded noise, then cuts river beds and drivable tracks into it, and
 * works out the boxes of water that fill the rivers. Rivers and tracks share one method: the line
 * is resampled, grid samples near it record their closest line and the distance along it, and a
 * second sweep blends heights by that record. Distance along the original polyline is the common
 * measure that ties fords, profiles and water boxes together. Work that touches each row on its
 * own is split over threads; the blending sweeps run on the calling thread.
 */
#include "level/TerrainShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <thread>

namespace tw::level {

namespace {

constexpr float kSampleStep = 2.0f;     // metres between the profile samples of a line
constexpr float kProfileRadius = 24.0f; // metres each side over which a track profile is averaged
constexpr float kBankRise = 0.8f;       // bank top above the water
constexpr float kFordBlend = 10.0f;     // metres over which a ford deepens into the river
constexpr float kWaterTopGap = 0.25f;   // the water volume stops this far below the surface
constexpr float kFordMargin = 2.0f;     // extra dry length left at each side of a ford

// Gradient noise on a seeded permutation, in -1..1.
class GradientNoise {
public:
    // The 256 shuffled values are stored twice so that hash can add a second index without
    // wrapping. The same seed gives the same table, and so the same hills.
    explicit GradientNoise(std::uint32_t seed) {
        std::iota(perm_.begin(), perm_.begin() + 256, 0);
        std::mt19937 generator(seed);
        // Our own shuffle: the library's is not the same everywhere, and the hills must be.
        for (int i = 255; i > 0; --i) {
            const int j = static_cast<int>(generator() % static_cast<std::uint32_t>(i + 1));
            std::swap(perm_[static_cast<std::size_t>(i)], perm_[static_cast<std::size_t>(j)]);
        }
        std::copy(perm_.begin(), perm_.begin() + 256, perm_.begin() + 256);
    }

    // Blends the gradients of the four corners around the point. On a whole-number point the
    // result is 0, as the offset to that corner is zero and the other corners get no weight. The
    // pattern repeats every 256 units; the mask also wraps negative cells, so -1 becomes 255.
    float at(float x, float z) const {
        const float fx = std::floor(x);
        const float fz = std::floor(z);
        const int ix = static_cast<int>(fx) & 255;
        const int iz = static_cast<int>(fz) & 255;
        const float dx = x - fx;
        const float dz = z - fz;
        const float u = fade(dx);
        const float v = fade(dz);
        const float a = grad(hash(ix, iz), dx, dz);
        const float b = grad(hash(ix + 1, iz), dx - 1.0f, dz);
        const float c = grad(hash(ix, iz + 1), dx, dz - 1.0f);
        const float d = grad(hash(ix + 1, iz + 1), dx - 1.0f, dz - 1.0f);
        const float top = a + (b - a) * u;
        const float bottom = c + (d - c) * u;
        return (top + (bottom - top) * v) * 1.4142f;
    }

private:
    // Runs from 0 to 1 with zero slope and zero curvature at both ends, so neighbouring noise
    // cells meet without a visible crease.
    static float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
    // Callers pass at most 256 for x and for z, so the largest index is 255 + 256 = 511, the last
    // entry of the doubled table.
    int hash(int x, int z) const {
        return perm_[static_cast<std::size_t>(perm_[static_cast<std::size_t>(x)] + z)];
    }
    // The low three bits pick one of eight directions, and the result is its dot product with the
    // offset. The axis directions are scaled by 1.4142 to match the length of the diagonal ones.
    static float grad(int h, float x, float z) {
        switch (h & 7) {
        case 0:
            return x + z;
        case 1:
            return x - z;
        case 2:
            return -x + z;
        case 3:
            return -x - z;
        case 4:
            return x * 1.4142f;
        case 5:
            return -x * 1.4142f;
        case 6:
            return z * 1.4142f;
        default:
            return -z * 1.4142f;
        }
    }

    std::array<int, 512> perm_{};
};

// With the default settings the octaves have amplitudes 18, 8.1, 3.6 and 1.6 metres over
// wavelengths 220, 110, 55 and 27.5. The wavelength is a divisor and must not be zero.
float hillSum(const GradientNoise& noise, const HillSettings& hills, float x, float z) {
    float height = hills.baseHeight;
    float amplitude = hills.amplitude;
    float frequency = 1.0f / hills.wavelength;
    for (int o = 0; o < hills.octaves; ++o) {
        // Each octave samples its own part of the noise, so their ridges do not line up.
        height += amplitude * noise.at(x * frequency + 17.0f * static_cast<float>(o),
                                       z * frequency - 31.0f * static_cast<float>(o));
        amplitude *= hills.persistence;
        frequency *= 2.0f;
    }
    return height;
}

// The clamp lets callers pass raw ratios: below 0 gives 0 and above 1 gives 1, so a blend stays
// flat outside its range.
float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A polyline resampled every kSampleStep metres (and at its end).
struct Samples {
    // Both vectors run in parallel: entry i of `along` is the distance along the original line of
    // point i.
    std::vector<Vec2> points;
    std::vector<float> along;
};

Samples resample(std::span<const Vec2> line) {
    Samples out;
    if (line.empty()) {
        return out;
    }
    out.points.push_back(line[0]);
    out.along.push_back(0.0f);
    float travelled = 0.0f;
    float nextSample = kSampleStep;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vec2 a = line[i - 1];
        const Vec2 b = line[i];
        const float length = glm::length(b - a);
        // The strict comparison leaves a sample due exactly at the end of the line to the step
        // after the loop, which would otherwise have to guard against adding it twice.
        while (length > 0.0f && nextSample < travelled + length) {
            const float t = (nextSample - travelled) / length;
            out.points.push_back(a + (b - a) * t);
            out.along.push_back(nextSample);
            nextSample += kSampleStep;
        }
        travelled += length;
    }
    if (travelled > out.along.back()) {
        out.points.push_back(line.back());
        out.along.push_back(travelled);
    }
    return out;
}

struct SegmentHit {
    float distance;
    float t;
};

// A segment of zero length would divide by zero, so it counts as its first point, with t at 0.
SegmentHit closestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    const float t =
        lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return {glm::length(p - (a + ab * t)), t};
}

// For every grid sample near a set of lines: the distance to the closest line, which line, and
// how far along it.
struct Nearest {
    float distance = std::numeric_limits<float>::infinity();
    float along = 0.0f;
    int line = -1;
};

// Rows `firstRow` to `lastRow` (not included) only, so that bands of rows can be visited at once.
void visitNear(const HeightGrid& grid, const Samples& samples, float reach, int line,
               std::vector<Nearest>& nearest, int firstRow, int lastRow) {
    for (std::size_t i = 1; i < samples.points.size(); ++i) {
        const Vec2 a = samples.points[i - 1];
        const Vec2 b = samples.points[i];
        // The box is wider than the true reach at its corners, so samples beyond `reach` can be
        // recorded too. The callers' blend weight is 0 there, so their heights stay as they are.
        const Vec2 low = glm::min(a, b) - Vec2(reach);
        const Vec2 high = glm::max(a, b) + Vec2(reach);
        const int c0 =
            std::max(0, static_cast<int>(std::floor((low.x - grid.origin.x) / grid.cellSize)));
        const int c1 =
            std::min(grid.columns - 1,
                     static_cast<int>(std::ceil((high.x - grid.origin.x) / grid.cellSize)));
        // Rows are clipped to the caller's band, so threads that share `nearest` write to separate
        // entries and need no lock.
        const int r0 = std::max(
            firstRow, static_cast<int>(std::floor((low.y - grid.origin.y) / grid.cellSize)));
        const int r1 = std::min(
            lastRow - 1, static_cast<int>(std::ceil((high.y - grid.origin.y) / grid.cellSize)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const Vec2 p = grid.origin +
                               Vec2(static_cast<float>(c), static_cast<float>(r)) * grid.cellSize;
                const SegmentHit hit = closestOnSegment(a, b, p);
                Nearest& n =
                    nearest[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid.columns) +
                            static_cast<std::size_t>(c)];
                // On a tie the earlier segment or line keeps the sample, so the result depends on
                // the order of the lines and not on how the rows are split.
                if (hit.distance < n.distance) {
                    n.distance = hit.distance;
                    n.along =
                        samples.along[i - 1] + (samples.along[i] - samples.along[i - 1]) * hit.t;
                    n.line = line;
                }
            }
        }
    }
}

// Interpolates between the two samples around `along` and holds the end values beyond them. With
// samples at 0, 2, 4 and 5, an `along` of 4.5 lies halfway between the last two values. `values`
// must match the samples in length and not be empty.
float valueAlong(const Samples& samples, const std::vector<float>& values, float along) {
    const auto it = std::upper_bound(samples.along.begin(), samples.along.end(), along);
    if (it == samples.along.begin()) {
        return values.front();
    }
    if (it == samples.along.end()) {
        return values.back();
    }
    const std::size_t i = static_cast<std::size_t>(it - samples.along.begin());
    const float span = samples.along[i] - samples.along[i - 1];
    const float t = span > 0.0f ? (along - samples.along[i - 1]) / span : 0.0f;
    return values[i - 1] + (values[i] - values[i - 1]) * t;
}

// How far a river's bed is raised towards a ford at `along` (1 on the ford).
float fordWeight(const RiverPath& river, const std::vector<float>& fordAlong, float along) {
    float weight = 0.0f;
    for (float f : fordAlong) {
        // With a ford length of 22 the weight is 1 up to 11 metres from the ford's centre, 0.5 at
        // 16 metres and 0 from 21 metres. The largest weight is kept, so fords close together do
        // not add up.
        const float off = std::fabs(along - f) - river.fordLength * 0.5f;
        weight = std::max(weight, 1.0f - smoothstep(off / kFordBlend));
    }
    return weight;
}

using Intervals = std::vector<std::pair<float, float>>;

// How far before `at` (negative, at most `reach`) a volume may start without entering a dry
// interval; likewise ahead.
float reachBack(const Intervals& dry, float at, float reach) {
    float start = -reach;
    for (const auto& [from, to] : dry) {
        // With a reach of 6.8 and an interval that ends 3 metres before `at`, the result is -3. An
        // interval that ends exactly at `at` gives 0, so the volume does not reach back at all.
        if (to <= at && to > at - reach) {
            start = std::max(start, to - at);
        }
    }
    return start;
}

float reachAhead(const Intervals& dry, float at, float reach) {
    float end = reach;
    for (const auto& [from, to] : dry) {
        if (from >= at && from < at + reach) {
            end = std::min(end, from - at);
        }
    }
    return end;
}

// Fords may lie off the river line, so each is projected onto it. The distance is measured on the
// original points, the same scale that Samples uses.
std::vector<float> fordPositions(const RiverPath& river) {
    std::vector<float> out;
    for (const Vec2& f : river.fords) {
        out.push_back(projectOnLine(river.points, f).along);
    }
    return out;
}

// The closest river is settled for the whole grid before a height changes. Where two rivers come
// near each other, a sample is shaped once, by the closer one.
void carveRivers(HeightGrid& grid, std::span<const RiverPath> rivers) {
    std::vector<Samples> samples;
    std::vector<std::vector<float>> fords;
    std::vector<Nearest> nearest(grid.heights.size());
    for (const RiverPath& river : rivers) {
        samples.push_back(resample(river.points));
        fords.push_back(fordPositions(river));
    }
    forRowBands(grid.rows, [&](int first, int last) {
        for (std::size_t i = 0; i < rivers.size(); ++i) {
            visitNear(grid, samples[i], rivers[i].width * 0.5f + rivers[i].bankWidth,
                      static_cast<int>(i), nearest, first, last);
        }
    });
    for (std::size_t s = 0; s < grid.heights.size(); ++s) {
        const Nearest& n = nearest[s];
        if (n.line < 0) {
            continue;
        }
        const RiverPath& river = rivers[static_cast<std::size_t>(n.line)];
        const float half = river.width * 0.5f;
        const float bankTop = river.waterLevel + kBankRise;
        float& h = grid.heights[s];
        // The mask fades out over the inner half of the bank, faster than the height does. With
        // the default width of 16 and bank of 24, it is 1 up to 8 metres from the line and 0 from
        // 20 metres.
        grid.riverMask[s] = 1.0f - smoothstep((n.distance - half) / (river.bankWidth * 0.5f));
        if (n.distance <= half) {
            const float depth =
                river.depth +
                (river.fordDepth - river.depth) *
                    fordWeight(river, fords[static_cast<std::size_t>(n.line)], n.along);
            const float t = n.distance / half;
            // The bed is a parabola: with the default water level 12 and depth 3.5 it lies at 8.5
            // on the line and rises to the bank top, 12.8, at the channel's edge. On a ford the
            // middle is at 11.65.
            h = bankTop - (depth + kBankRise) * (1.0f - t * t);
        } else {
            // The weight starts at 1 at the channel's edge, where the bed has reached the bank top
            // too, so the two parts join without a step.
            const float w = 1.0f - smoothstep((n.distance - half) / river.bankWidth);
            h += (bankTop - h) * w;
        }
    }
}

// The track's height along its samples: the ground averaged and held to the grade, dipping into
// the water where it crosses a river at a ford.
std::vector<float> trackProfile(const HeightGrid& grid, const TrackPath& track,
                                const Samples& samples, std::span<const RiverPath> rivers) {
    const std::size_t count = samples.points.size();
    std::vector<float> ground(count);
    for (std::size_t i = 0; i < count; ++i) {
        ground[i] = grid.heightAt(samples.points[i].x, samples.points[i].y);
    }
    // Running sums give the average of a window with one subtraction, whatever its size. They are
    // kept in double because the difference of two large float sums would lose precision.
    std::vector<double> prefix(count + 1, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        prefix[i + 1] = prefix[i] + ground[i];
    }
    const auto radius = static_cast<std::size_t>(kProfileRadius / kSampleStep);
    std::vector<float> profile(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Twelve samples on each side give a window of 25. It shrinks near the ends of the track:
        // the first sample averages at most 13.
        const std::size_t lo = i > radius ? i - radius : 0;
        const std::size_t hi = std::min(count, i + radius + 1);
        profile[i] = static_cast<float>((prefix[hi] - prefix[lo]) / static_cast<double>(hi - lo));
    }
    std::vector<bool> pinned(count, false);
    for (const RiverPath& river : rivers) {
        for (const Vec2& ford : river.fords) {
            for (std::size_t i = 0; i < count; ++i) {
                // Samples within half the river's width plus 2 metres of the ford point are fixed
                // to the ford's bed height, so that the grade limit below cannot lift them out of
                // it.
                if (glm::length(samples.points[i] - ford) <= river.width * 0.5f + 2.0f) {
                    profile[i] = river.waterLevel - river.fordDepth;
                    pinned[i] = true;
                }
            }
        }
    }
    // Each pass holds a sample to the grade measured from the neighbour just handled: at 0.12 and
    // 2 metres apart, to within 0.24 metres. The forward pass shapes the ground after a ford; the
    // backward pass is needed to lead the ground before it down as well. Pinned samples are
    // skipped, so their neighbours adapt to them.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 1; k < count; ++k) {
            const std::size_t i = pass == 0 ? k : count - 1 - k;
            const std::size_t j = pass == 0 ? i - 1 : i + 1;
            if (pinned[i]) {
                continue;
            }
            const float rise = track.maxGrade * std::fabs(samples.along[i] - samples.along[j]);
            profile[i] = std::clamp(profile[i], profile[j] - rise, profile[j] + rise);
        }
    }
    return profile;
}

void carveTracks(HeightGrid& grid, std::span<const TrackPath> tracks,
                 std::span<const RiverPath> rivers) {
    std::vector<Samples> samples;
    std::vector<std::vector<float>> profiles;
    std::vector<Nearest> nearest(grid.heights.size());
    for (const TrackPath& track : tracks) {
        samples.push_back(resample(track.points));
        // Profiles are taken before a track changes the grid, so they follow the ground with
        // rivers carved and do not depend on other tracks.
        profiles.push_back(trackProfile(grid, track, samples.back(), rivers));
    }
    forRowBands(grid.rows, [&](int first, int last) {
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            visitNear(grid, samples[i], tracks[i].width * 0.5f + tracks[i].shoulder,
                      static_cast<int>(i), nearest, first, last);
        }
    });
    for (std::size_t s = 0; s < grid.heights.size(); ++s) {
        const Nearest& n = nearest[s];
        if (n.line < 0) {
            continue;
        }
        const auto line = static_cast<std::size_t>(n.line);
        const TrackPath& track = tracks[line];
        const float half = track.width * 0.5f;
        const float target = valueAlong(samples[line], profiles[line], n.along);
        const float w =
            n.distance <= half ? 1.0f : 1.0f - smoothstep((n.distance - half) / track.shoulder);
        // Within the track's width the weight is 1 and the profile replaces the ground, river bed
        // included; over the shoulder the ground returns by degrees. The ground is lowered or
        // raised as the profile asks.
        grid.heights[s] += (target - grid.heights[s]) * w;
        grid.trackMask[s] = w;
    }
}

} // namespace

float HeightGrid::heightAt(float x, float z) const {
    const float fx = std::clamp((x - origin.x) / cellSize, 0.0f, static_cast<float>(columns - 1));
    const float fz = std::clamp((z - origin.y) / cellSize, 0.0f, static_cast<float>(rows - 1));
    // At the far edge of a grid of 501 columns fx is 500; the cell is held at 499 with u at 1, so
    // that column c + 1 still exists. This needs at least two columns and two rows, which
    // buildTerrain provides.
    const int c = std::min(static_cast<int>(fx), columns - 2);
    const int r = std::min(static_cast<int>(fz), rows - 2);
    const float u = fx - static_cast<float>(c);
    const float v = fz - static_cast<float>(r);
    const float a = at(c, r) + (at(c + 1, r) - at(c, r)) * u;
    const float b = at(c, r + 1) + (at(c + 1, r + 1) - at(c, r + 1)) * u;
    return a + (b - a) * v;
}

// The grid's origin is a 2D point, so its y holds the Z coordinate.
float distanceInside(const HeightGrid& grid, float x, float z) {
    return std::min({x - grid.origin.x, grid.origin.x + grid.sizeX() - x, z - grid.origin.y,
                     grid.origin.y + grid.sizeZ() - z});
}

// Adds to the heights in place, so a second call raises the border again. With a width of 50 and a
// height of 20, the edge rises by 20 metres, a point 25 metres inside by 10, and one 50 metres
// inside by nothing. The masks are left alone, and tracks near the edge are lifted too.
void raiseBorder(HeightGrid& grid, float width, float height) {
    if (width <= 0.0f) {
        return;
    }
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const float x = grid.origin.x + grid.cellSize * static_cast<float>(column);
            const float z = grid.origin.y + grid.cellSize * static_cast<float>(row);
            const float t = 1.0f - std::clamp(distanceInside(grid, x, z) / width, 0.0f, 1.0f);
            grid.heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                         static_cast<std::size_t>(column)] += height * t * t * (3.0f - 2.0f * t);
        }
    }
}

void forRowBands(int count, const std::function<void(int first, int last)>& rows) {
    // A few bands are enough: the hills of a level take tens of milliseconds on one core.
    constexpr int kMostBands = 8;
    constexpr int kLeastRowsPerBand = 16;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // With 8 cores, 501 rows give 8 bands of 63 rows, the last one shorter with 60. Fewer than 32
    // rows stay in one band on the calling thread.
    const int bands = std::clamp(std::min(cores, count / kLeastRowsPerBand), 1, kMostBands);
    const int per = (count + bands - 1) / bands;
    // Each jthread joins when the vector is destroyed, so the function returns after the helpers
    // finish. Capturing `rows` by reference relies on this.
    std::vector<std::jthread> helpers;
    for (int b = 1; b < bands; ++b) {
        helpers.emplace_back([&rows, b, per, count] {
            // The band size is rounded up, so both ends are held to `count` to keep late bands
            // inside the range.
            rows(std::min(count, b * per), std::min(count, (b + 1) * per));
        });
    }
    rows(0, std::min(count, per));
}

// Builds the noise table anew on each call, which is costly for many points; buildTerrain makes
// one table and reuses it for its whole grid.
float hillHeight(const HillSettings& hills, float x, float z) {
    return hillSum(GradientNoise(hills.seed), hills, x, z);
}

HeightGrid buildTerrain(const GridSettings& settings, const HillSettings& hills,
                        std::span<const TrackPath> tracks, std::span<const RiverPath> rivers) {
    HeightGrid grid;
    // Two points a side are the least that form a cell for heightAt, and a cell size of zero or
    // less falls back to 1, as it is a divisor.
    grid.columns = std::max(2, settings.columns);
    grid.rows = std::max(2, settings.rows);
    grid.origin = settings.origin;
    grid.cellSize = settings.cellSize > 0.0f ? settings.cellSize : 1.0f;
    const std::size_t samples =
        static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
    grid.heights.resize(samples);
    grid.trackMask.assign(samples, 0.0f);
    grid.riverMask.assign(samples, 0.0f);
    // The bands share this table, which is only read once it has been built.
    const GradientNoise noise(hills.seed);
    forRowBands(grid.rows, [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            for (int c = 0; c < grid.columns; ++c) {
                const float x = grid.origin.x + static_cast<float>(c) * grid.cellSize;
                const float z = grid.origin.y + static_cast<float>(r) * grid.cellSize;
                const float height = hillSum(noise, hills, x, z);
                grid.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid.columns) +
                             static_cast<std::size_t>(c)] = height;
            }
        }
    });
    // Rivers must come first: the track profiles are averaged from the carved ground, and the
    // tracks then overwrite the bed where they cross it.
    carveRivers(grid, rivers);
    carveTracks(grid, tracks, rivers);
    return grid;
}

// An empty line gives an infinite distance at 0 along. Where several places are equally close, the
// first along the line wins.
LineProjection projectOnLine(std::span<const Vec2> points, Vec2 p) {
    LineProjection best{0.0f, std::numeric_limits<float>::infinity()};
    float travelled = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const SegmentHit hit = closestOnSegment(points[i - 1], points[i], p);
        const float length = glm::length(points[i] - points[i - 1]);
        if (hit.distance < best.distance) {
            best = {travelled + length * hit.t, hit.distance};
        }
        travelled += length;
    }
    if (points.size() == 1) {
        best = {0.0f, glm::length(p - points[0])};
    }
    return best;
}

// Walks the river segment by segment, cuts the ford intervals out of each and turns every
// remaining stretch of useful length into one box turned along the segment.
std::vector<WaterVolume> waterVolumes(const RiverPath& river) {
    Intervals dry;
    for (float f : fordPositions(river)) {
        // With the default ford length of 22 the dry stretch runs 13 metres each way from the
        // ford's centre.
        const float half = river.fordLength * 0.5f + kFordMargin;
        dry.emplace_back(f - half, f + half);
    }
    const float top = river.waterLevel - kWaterTopGap;
    // The boxes reach 1 metre below the deepest bed so that no gap is left above it. With the
    // defaults they span 7.5 to 11.75.
    const float bottom = river.waterLevel - river.depth - 1.0f;
    const float across = river.width * 0.85f;
    std::vector<WaterVolume> out;
    float travelled = 0.0f;
    for (std::size_t i = 1; i < river.points.size(); ++i) {
        const Vec2 a = river.points[i - 1];
        const Vec2 b = river.points[i];
        const float length = glm::length(b - a);
        // Points that coincide have no direction to divide out, and add nothing to the distance
        // travelled.
        if (length <= 0.0f) {
            continue;
        }
        // The wet stretches of this segment, in metres from its start.
        Intervals wet{{0.0f, length}};
        for (const auto& [from, to] : dry) {
            Intervals left;
            for (const auto& [s0, s1] : wet) {
                const float cut0 = from - travelled;
                const float cut1 = to - travelled;
                // Take a segment of 100 metres that starts 100 metres along the river, with a dry
                // interval from 137 to 163. The cuts are 37 and 63, which leaves 0 to 37 and 63 to
                // 100. An interval that covers a whole stretch leaves nothing of it.
                if (cut1 <= s0 || cut0 >= s1) {
                    left.emplace_back(s0, s1);
                    continue;
                }
                if (cut0 > s0) {
                    left.emplace_back(s0, cut0);
                }
                if (cut1 < s1) {
                    left.emplace_back(cut1, s1);
                }
            }
            wet = std::move(left);
        }
        const Vec2 direction = (b - a) / length;
        // The x part comes first so that 0 degrees points along +Z and 90 along +X.
        const float yaw = glm::degrees(std::atan2(direction.x, direction.y));
        for (auto [s0, s1] : wet) {
            // Reach over the joints with the neighbouring segments, never into a ford.
            if (s0 <= 0.0f) {
                // Boxes of segments that meet at an angle would leave a wedge without water, so
                // each reaches up to half its width past the joint.
                s0 = reachBack(dry, travelled, across * 0.5f);
            }
            if (s1 >= length) {
                s1 = length + reachAhead(dry, travelled + length, across * 0.5f);
            }
            if (s1 - s0 < 0.5f) {
                continue;
            }
            const Vec2 mid = a + direction * ((s0 + s1) * 0.5f);
            out.push_back({Vec3(mid.x, (top + bottom) * 0.5f, mid.y), yaw,
                           Vec3(across, top - bottom, s1 - s0)});
        }
        travelled += length;
    }
    return out;
}

} // namespace tw::level
