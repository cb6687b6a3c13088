#include "engine/nav/nav_bake_file.h"

#include <recastnavigation/DetourNavMesh.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/assets/replace_file.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {

// The file: magic, format, tile size, stamp, the tile's checksum, then the tile. Numbers are in
// the machine's byte order, as Detour's own tile data is.
constexpr std::array<char, 8> kMagic = {'R', 'K', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFormat = 1;
constexpr size_t kHeaderSize = 8 + 4 + 4 + 8 + 8;
// Bumped whenever NavMesh::Build changes how it turns the same input into polygons, so that
// files baked by the old recipe read as stale.
constexpr uint64_t kRecipe = 1;

// Word by word rather than byte by byte: the stamp is taken in the drive, over every gathered
// vertex. Each step is a bijection of the running value, so a change in any one word always
// changes the result.
class Hasher {
public:
    void Word(uint64_t w) {
        h_ = (h_ ^ w) * 0x9e3779b97f4a7c15ull;
        h_ ^= h_ >> 29;
    }
    void Bytes(const void* data, size_t size) {
        Word(size);
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; bytes += 8, size -= 8) {
            uint64_t w;
            std::memcpy(&w, bytes, 8);
            Word(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, bytes, size);
        Word(tail);
    }
    template <class T>
    void Value(const T& value) {
        Bytes(&value, sizeof value);
    }
    uint64_t Result() const {
        uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

uint64_t Checksum(std::span<const unsigned char> tile) {
    Hasher hash;
    hash.Bytes(tile.data(), tile.size());
    return hash.Result();
}

template <class T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
T Get(const std::string& in, size_t offset) {
    T value;
    std::memcpy(&value, in.data() + offset, sizeof value);
    return value;
}

}  // namespace

uint64_t NavBakeStamp(const NavGeometry& geometry, const NavBuildSettings& s) {
    Hasher hash;
    hash.Word(kRecipe);
    hash.Word(static_cast<uint64_t>(DT_NAVMESH_VERSION));
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope}) hash.Value(f);
    for (const glm::vec3* v : {&s.boundsMin, &s.boundsMax, &geometry.boundsMin, &geometry.boundsMax}) hash.Value(*v);
    hash.Bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(glm::vec3));
    hash.Bytes(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    return hash.Result();
}

bool WriteNavBake(const std::filesystem::path& file, const NavBake& bake, std::string& error) {
    std::string bytes(kMagic.begin(), kMagic.end());
    Put(bytes, kFormat);
    Put(bytes, static_cast<uint32_t>(bake.tile.size()));
    Put(bytes, bake.stamp);
    Put(bytes, Checksum(bake.tile));
    bytes.append(reinterpret_cast<const char*>(bake.tile.data()), bake.tile.size());
    return ReplaceFile(file, bytes, error);
}

std::optional<NavBake> ReadNavBake(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        why = std::filesystem::exists(file, ec) ? "cannot be read" : "is missing";
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        why = "is not a baked navigation file";
        return std::nullopt;
    }
    if (const auto format = Get<uint32_t>(bytes, 8); format != kFormat) {
        why = "has format " + std::to_string(format) + ", and this build reads format " + std::to_string(kFormat);
        return std::nullopt;
    }
    if (Get<uint32_t>(bytes, 12) != bytes.size() - kHeaderSize) {
        why = "is cut short or overlong";
        return std::nullopt;
    }
    NavBake bake;
    bake.stamp = Get<uint64_t>(bytes, 16);
    bake.tile.assign(bytes.begin() + kHeaderSize, bytes.end());
    if (Checksum(bake.tile) != Get<uint64_t>(bytes, 24)) {
        why = "is damaged (its checksum does not match)";
        return std::nullopt;
    }
    return bake;
}

}  // namespace engine
