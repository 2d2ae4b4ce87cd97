#pragma once
// The still geometry of a scene baked into a few large meshes when the renderer first sees
// the scene: every renderer's triangles, in world space, merged with all others of the same
// material and layer that lie in the same square of ground, so a farm of hundreds of crops
// and fence posts is drawn in a handful of calls, and a square the camera does not see is
// left out as a whole.
//
// Nothing in the scene is changed. Each frame the renderers that are drawn are matched to
// what was baked: a hidden one drops out of its batch; one that has moved, changed its mesh
// or been given another material leaves the batches for good and is drawn on its own.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Matrix.h"
#include "platform/core/Object.h"
#include "platform/graphics/Frustum.h"
#include "render/Gl.h"

namespace fg {

class Material;
class Mesh;
class MeshRenderer;

/// A renderer as the world pass sees it in one frame.
struct FrameObject {
    const MeshRenderer* renderer = nullptr;
    Mat4 model;
    Bounds bounds;  // of the whole mesh, in the world
    bool mirrored = false;
    /// Bit i set: a batch draws material slot i this frame.
    uint32_t batchedSlots = 0;
};

class SceneBatches {
public:
    /// Side of the squares of ground (metres, across x and z) a batch is confined to.
    static constexpr float kCellSize = 48;

    struct Chunk {
        std::shared_ptr<Material> material;
        int layer = 0;
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        /// Indices drawn this frame, from the start of the index buffer.
        uint32_t indexCount = 0;
        /// Round what is drawn this frame.
        Bounds bounds;

        // What was baked: one piece per renderer slot with triangles in this square.
        struct Piece {
            int member = 0;
            uint32_t start = 0, count = 0;
            Bounds bounds;
            bool drawn = false;
        };
        std::vector<Piece> pieces;
        std::vector<uint32_t> indices;
    };

    SceneBatches() = default;
    ~SceneBatches();
    SceneBatches(const SceneBatches&) = delete;
    SceneBatches& operator=(const SceneBatches&) = delete;

    /// The scene the batches were baked for, 0 before any.
    uint64_t sceneUid() const { return sceneUid_; }
    /// Bakes the opaque slots of `renderers` (every renderer of the scene, shown or not, in
    /// the pose it has now) into batches on the device; the context must be current.
    void build(uint64_t sceneUid, const std::vector<const MeshRenderer*>& renderers);
    /// Matches the frame's drawn objects to the baked ones, marks in each object the slots
    /// a batch draws, and refreshes the batches whose drawn pieces changed.
    void update(std::vector<FrameObject>& objects);
    const std::vector<Chunk>& chunks() const { return chunks_; }
    /// Bytes sent to the device so far.
    uint64_t bytesUploaded() const { return bytesUploaded_; }
    /// Renderer slots baked, and of those the ones that left for good.
    size_t memberCount() const { return members_.size(); }
    size_t evictedCount() const;
    /// Frees every batch (the context is current, or gone with its objects).
    void clear();

private:
    struct Member {
        const MeshRenderer* renderer = nullptr;
        ObjectId id;
        int slot = 0;
        const Material* material = nullptr;
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        Mat4 model;
        bool evicted = false;
        bool drawn = false;
    };
    void upload(Chunk& c, const std::vector<float>& vertices);
    void refresh(Chunk& c);

    uint64_t sceneUid_ = 0;
    std::vector<Member> members_;
    std::vector<Chunk> chunks_;
    // A renderer's members are contiguous: the first and how many.
    std::unordered_map<const MeshRenderer*, std::pair<int, int>> byRenderer_;
    std::vector<uint32_t> scratch_;
    uint64_t bytesUploaded_ = 0;
};

}  // namespace fg
