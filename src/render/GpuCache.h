#pragma once
// Copies of textures and meshes on the graphics device, keyed by the asset's identity and
// refreshed when its version changes (a painted field texture goes up again after apply()).
// Entries that were not drawn for a while are freed.

#include <cstdint>
#include <unordered_map>

#include "platform/graphics/Frustum.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture.h"
#include "render/Gl.h"

namespace fg {

/// A mesh's vertices on the device: position, normal and texture coordinate, 8 floats each.
inline constexpr int kMeshFloatsPerVertex = 8;
/// Describes that layout (attributes 0, 1 and 2) to the bound vertex array and its bound
/// vertex buffer.
void describeMeshVertices();

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    int levels = 0;
    WrapMode wrap = WrapMode::Repeat;
    FilterMode filter = FilterMode::Trilinear;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

class GpuCache {
public:
    /// Frames an unused entry is kept before it is freed.
    static constexpr uint64_t kKeepFrames = 600;

    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    /// The device copy of a mesh, uploaded or refreshed as needed.
    const GpuMesh& mesh(const Mesh& m);
    /// The box round a mesh's positions in its own space, worked out again only when the
    /// mesh changes; nothing is sent to the device (a batched mesh needs no copy of its own).
    const Bounds& bounds(const Mesh& m);
    /// The device texture of `t`, uploaded or refreshed as needed.
    GLuint texture(const Texture2D& t);
    /// Starts a frame: entries unused for kKeepFrames are freed.
    void beginFrame();
    /// Number of texture uploads so far (a whole texture with its mip levels counts one).
    uint64_t textureUploads() const { return textureUploads_; }
    /// Bytes of textures and of meshes sent to the device so far.
    uint64_t textureBytes() const { return textureBytes_; }
    uint64_t meshBytes() const { return meshBytes_; }
    size_t textureCount() const { return textures_.size(); }
    /// Frees every device object (before the context goes away).
    void clear();

private:
    void upload(const Texture2D& t, GpuTexture& g);
    void setSampling(const Texture2D& t, GpuTexture& g);

    std::unordered_map<uint64_t, GpuMesh> meshes_;
    struct MeshBounds {
        Bounds bounds;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, MeshBounds> bounds_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    uint64_t frame_ = 0;
    uint64_t textureUploads_ = 0;
    uint64_t textureBytes_ = 0;
    uint64_t meshBytes_ = 0;
};

}  // namespace fg
