#pragma once
// The still geometry of a scene merged into a few large meshes: when the renderer first sees
// a scene, every shown renderer's triangles are sorted by material, layer and the square of
// ground under them, so a farm of hundreds of crops and fence posts is drawn in a handful of
// calls, and a square the camera does not see is left out as a whole. A square's mesh is
// made, in world space, the first time a camera sees it, and let go when none has for a
// while: what the device holds follows what is being looked at, not the whole farm.
//
// A mesh marked as ground gets coarser forms too (see GroundDetail.h): a camera draws a
// batch of ground in the coarsest form whose error it cannot see at that distance.
//
// Nothing in the scene is changed. Each frame the renderers that are drawn are matched to
// what was sorted: a hidden one drops out of its batch (and comes back when shown again);
// one that has moved, changed its mesh or been given another material leaves the batches
// for good and is drawn on its own, as is one first shown after the scene was sorted.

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
    /// Frames a batch no camera drew keeps its mesh on the device.
    static constexpr uint64_t kKeepFrames = 120;
    /// A batch's forms: as it is, and up to three coarser ones of its ground.
    static constexpr int kMaxForms = 4;

    struct Chunk {
        std::shared_ptr<Material> material;
        int layer = 0;
        /// Round what is to be drawn this frame.
        Bounds bounds;
        /// Indices to draw this frame (0: nothing of it is shown).
        uint32_t indexCount = 0;
        // The mesh on the device, while `baked`.
        bool baked = false;
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        /// GL_UNSIGNED_SHORT when the batch has fewer than 65536 vertices, else
        /// GL_UNSIGNED_INT.
        GLenum indexType = GL_UNSIGNED_INT;
        uint64_t lastDrawn = 0;
        /// Forms it has once baked, the farthest each stands off the true ground (metres),
        /// and the indices that draw each this frame.
        int forms = 1;
        float formError[kMaxForms] = {};
        uint32_t formStart[kMaxForms] = {};
        uint32_t formCount[kMaxForms] = {};

        // What was sorted into it: one piece per renderer slot with triangles in this
        // square, its triangles (first index into the renderer's mesh) contiguous.
        struct Piece {
            int member = 0;
            uint32_t firstTriangle = 0, triangles = 0;
            Bounds bounds;
            bool drawn = false;
            // Its indices of each form in the baked mesh.
            uint32_t start[kMaxForms] = {};
            uint32_t count[kMaxForms] = {};
        };
        std::vector<Piece> pieces;
        std::vector<uint32_t> triangles;
        bool dirty = true;  // the drawn pieces changed since the indices were sent
        // The baked indices of every piece, kept while baked for a batch of several pieces
        // (one list or the other).
        std::vector<uint16_t> indices16;
        std::vector<uint32_t> indices32;
    };

    SceneBatches() = default;
    ~SceneBatches();
    SceneBatches(const SceneBatches&) = delete;
    SceneBatches& operator=(const SceneBatches&) = delete;

    /// The scene the batches were made for, 0 before any.
    uint64_t sceneUid() const { return sceneUid_; }
    /// Sorts the opaque slots of the shown ones of `renderers` (the scene's, in the pose they
    /// have now) into batches; nothing goes to the device yet.
    void build(uint64_t sceneUid, const std::vector<const MeshRenderer*>& renderers);
    /// Matches the frame's drawn objects to the sorted ones, marks in each object the slots
    /// a batch draws, and works out what each batch draws; `frame` counts the frames.
    void update(std::vector<FrameObject>& objects, uint64_t frame);
    size_t chunkCount() const { return chunks_.size(); }
    const Chunk& chunk(size_t i) const { return chunks_[i]; }
    /// Makes batch `i` ready to draw this frame: its mesh sent if it has none, its indices
    /// if what it draws changed (the context is current).
    const Chunk& prepare(size_t i, uint64_t frame);
    /// Bytes sent to the device so far.
    uint64_t bytesUploaded() const { return bytesUploaded_; }
    /// Batches whose mesh is on the device now.
    size_t bakedCount() const;
    /// Frees every batch (the context is current, or gone with its objects).
    void clear();

private:
    struct Member {
        const MeshRenderer* renderer = nullptr;
        ObjectId id;
        int slot = 0;
        const Material* material = nullptr;
        std::shared_ptr<const Mesh> mesh;  // kept, so a batch can be made again later
        uint64_t meshVersion = 0;
        Mat4 model;
        bool ground = false;
        bool evicted = false;
        bool drawn = false;
    };
    void bake(Chunk& c);
    void unbake(Chunk& c);
    void sendIndices(Chunk& c);

    uint64_t sceneUid_ = 0;
    std::vector<Member> members_;
    std::vector<Chunk> chunks_;
    // A renderer's members are contiguous: the first and how many.
    std::unordered_map<const MeshRenderer*, std::pair<int, int>> byRenderer_;
    std::vector<uint32_t> scratch_;
    std::vector<uint16_t> scratch16_;
    uint64_t bytesUploaded_ = 0;
};

}  // namespace fg
