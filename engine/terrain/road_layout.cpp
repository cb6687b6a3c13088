/*
 * Turns the points of each road into a finely sampled centre line, then compares the roads pair by
 * pair to find where they meet. The order matters: runs are boxes over finished samples, the
 * crossing search needs both, and samples are marked as inside a junction only once the list of
 * junctions is complete. Meeting is judged on the level (x and z), with height used only to tell a
 * junction from a road passing over another.
 */
#include "engine/terrain/road_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// Roads whose surfaces are further apart than this where they cross pass over each other.
constexpr float kPassingHeight = 1.5f;

// Gives p1 at t = 0 and p2 at t = 1, so the road runs through its points. p0 and p3 only bend it:
// the slope at p1 is half of p2 - p0, which the next piece shares, so there is no kink.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec2 Flat(const glm::vec3& p) {
    return {p.x, p.z};
}

float Cross(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}

std::vector<RoadSample> Sample(const RoadPath& road, float step) {
    std::vector<RoadSample> samples;
    const std::vector<glm::vec3>& p = road.points;
    const size_t n = p.size();
    if (n < 2) return samples;
    // The curve needs a neighbour beyond each end, so the last stretch is carried straight on:
    // points at x = 0 and 10 get one at -10. The index is signed because it starts at -1.
    auto point = [&](long i) {
        if (i < 0) return 2.0f * p[0] - p[1];
        if (i >= long(n)) return 2.0f * p[n - 1] - p[n - 2];
        return p[size_t(i)];
    };
    // `param` is a point index plus the fraction towards the next point, so 2.5 lies halfway from
    // the third to the fourth. A range may be written either way round, and the small margin keeps
    // its end samples in despite rounding.
    auto inBridge = [&](float param) {
        return std::any_of(road.bridges.begin(), road.bridges.end(), [&](const glm::vec2& range) {
            return param >= std::min(range.x, range.y) - 1e-4f && param <= std::max(range.x, range.y) + 1e-4f;
        });
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const float length = glm::length(p[i + 1] - p[i]);
        // Counted on the straight line between the points, rounded up: 5 m at a step of 2 gives 3
        // pieces. Coincident points still give one.
        const int steps = std::max(1, int(std::ceil(length / step)));
        // Later pieces skip s = 0, which is the sample the piece before ended on.
        for (int s = (i == 0 ? 0 : 1); s <= steps; ++s) {
            const float t = float(s) / float(steps);
            RoadSample sample;
            sample.centre = CatmullRom(point(long(i) - 1), p[i], p[i + 1], point(long(i) + 2), t);
            sample.bridge = inBridge(float(i) + t);
            if (!samples.empty())
                sample.distance = samples.back().distance + glm::length(sample.centre - samples.back().centre);
            samples.push_back(sample);
        }
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        // Direction is taken from the neighbour behind to the one ahead, or from the sample itself
        // at an end. Dropping y keeps `right` level on slopes, and samples with no level direction
        // fall back to +Z.
        const glm::vec3 ahead = samples[std::min(i + 1, samples.size() - 1)].centre -
                                samples[i > 0 ? i - 1 : 0].centre;
        const glm::vec3 level(ahead.x, 0.0f, ahead.z);
        const float length = glm::length(level);
        const glm::vec3 forward = length > 1e-6f ? level / length : glm::vec3(0, 0, 1);
        samples[i].right = {forward.z, 0.0f, -forward.x};
    }
    return samples;
}

// A stretch of a centre line's segments with the box around them, so that two roads far apart
// are not compared segment by segment.
struct Run {
    glm::vec2 min{1e30f}, max{-1e30f};
    size_t first = 0, last = 0;  // segments [first, last)
};
constexpr size_t kSegmentsPerRun = 16;

// Neighbouring runs share a sample, so no segment is lost between them: 40 samples have 39
// segments, in runs [0, 16), [16, 32) and [32, 39). The box takes in sample `last` too, where the
// final segment ends.
std::vector<Run> Runs(const std::vector<RoadSample>& line) {
    std::vector<Run> runs;
    for (size_t first = 0; first + 1 < line.size(); first += kSegmentsPerRun) {
        Run run;
        run.first = first;
        run.last = std::min(first + kSegmentsPerRun, line.size() - 1);
        for (size_t i = run.first; i <= run.last; ++i) {
            run.min = glm::min(run.min, Flat(line[i].centre));
            run.max = glm::max(run.max, Flat(line[i].centre));
        }
        runs.push_back(run);
    }
    return runs;
}

// Touching counts as overlap, since the box of a road along an axis has no thickness.
bool Overlap(const Run& a, const Run& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Where the two centre lines cross, as the crossing points of their sampled segments.
void Crossings(const std::vector<RoadSample>& a, const std::vector<Run>& runsA,
               const std::vector<RoadSample>& b, const std::vector<Run>& runsB,
               std::vector<glm::vec3>& out) {
    for (const Run& ra : runsA)
        for (const Run& rb : runsB) {
            if (!Overlap(ra, rb)) continue;
            for (size_t i = ra.first; i < ra.last; ++i) {
                const glm::vec2 p = Flat(a[i].centre), r = Flat(a[i + 1].centre) - p;
                for (size_t j = rb.first; j < rb.last; ++j) {
                    const glm::vec2 q = Flat(b[j].centre), s = Flat(b[j + 1].centre) - q;
                    // Solves p + t * r = q + u * s. With p = (0, 0), r = (10, 0), q = (4, -5) and
                    // s = (0, 10) the denominator is 100, t = 0.4 and u = 0.5. Near-parallel
                    // segments have no single crossing and are skipped.
                    const float denominator = Cross(r, s);
                    if (std::abs(denominator) < 1e-9f) continue;
                    const float t = Cross(q - p, s) / denominator, u = Cross(q - p, r) / denominator;
                    // t stops short of 1 so that a crossing on a sample of `a` belongs to one
                    // segment of it. The very end of `a` is left to the tip test in LayOutRoads.
                    if (t < 0.0f || t >= 1.0f || u < 0.0f || u > 1.0f) continue;
                    const glm::vec3 onA = glm::mix(a[i].centre, a[i + 1].centre, t);
                    const glm::vec3 onB = glm::mix(b[j].centre, b[j + 1].centre, u);
                    // One passing over the other on a bridge is no junction.
                    if (std::abs(onA.y - onB.y) > kPassingHeight) continue;
                    out.push_back(onA);
                }
            }
        }
}

// The nearest point of a centre line to `point`, across the level.
glm::vec3 Nearest(const std::vector<RoadSample>& line, const glm::vec3& point, float& distance) {
    glm::vec3 best = line.front().centre;
    distance = 1e30f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 a = Flat(line[i].centre), ab = Flat(line[i + 1].centre) - a;
        const float length2 = glm::dot(ab, ab);
        const float t = length2 > 0.0f ? std::clamp(glm::dot(Flat(point) - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 candidate = glm::mix(line[i].centre, line[i + 1].centre, t);
        const float d = glm::length(Flat(candidate) - Flat(point));
        if (d < distance) {
            distance = d;
            best = candidate;
        }
    }
    return best;
}

}  // namespace

RoadLayout LayOutRoads(const std::vector<RoadPath>& roads, float step) {
    RoadLayout layout;
    layout.roads = roads;
    // A road with fewer than two points still gets an empty line, so samples[i] always belongs to
    // roads[i].
    for (const RoadPath& road : roads) layout.samples.push_back(Sample(road, step));
    std::vector<std::vector<Run>> runs;
    for (const std::vector<RoadSample>& line : layout.samples) runs.push_back(Runs(line));
    // Finds close together become one junction, which keeps its first centre and takes the larger
    // radius. With radii 5.5 and 7.5, centres 6 m apart merge into one of 7.5.
    auto addJunction = [&](const glm::vec3& centre, float radius) {
        for (Junction& j : layout.junctions)
            if (glm::length(Flat(j.centre) - Flat(centre)) < std::max(j.radius, radius)) {
                j.radius = std::max(j.radius, radius);
                return;
            }
        layout.junctions.push_back({centre, radius});
    };
    for (size_t a = 0; a < roads.size(); ++a) {
        if (layout.samples[a].size() < 2) continue;
        for (size_t b = a + 1; b < roads.size(); ++b) {
            if (layout.samples[b].size() < 2) continue;
            // Half the wider road and a margin: widths 8 and 12 give 7.5 m.
            const float radius = 0.5f * std::max(roads[a].width, roads[b].width) + 1.5f;
            std::vector<glm::vec3> crossings;
            Crossings(layout.samples[a], runs[a], layout.samples[b], runs[b], crossings);
            for (const glm::vec3& c : crossings) addJunction(c, radius);
            // A road that ends on (or just short of) another meets it there.
            for (auto [end, other] : {std::pair{a, b}, std::pair{b, a}})
                for (const RoadSample* tip : {&layout.samples[end].front(), &layout.samples[end].back()}) {
                    float distance = 0.0f;
                    const glm::vec3 at = Nearest(layout.samples[other], tip->centre, distance);
                    // The tip may stop up to half a metre outside the other road's edge, so 4.5 m
                    // from the centre line of an 8 m road.
                    if (distance <= 0.5f * roads[other].width + 0.5f &&
                        std::abs(at.y - tip->centre.y) <= kPassingHeight)
                        addJunction(at, radius);
                }
        }
    }
    // Done last because a later find can still widen an earlier junction.
    for (std::vector<RoadSample>& line : layout.samples)
        for (RoadSample& s : line)
            for (const Junction& j : layout.junctions)
                if (glm::length(Flat(s.centre) - Flat(j.centre)) < j.radius) s.junction = true;
    return layout;
}

}  // namespace engine
