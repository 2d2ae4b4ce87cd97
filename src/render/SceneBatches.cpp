/*
 * Joins the opaque triangles of a scene's still renderers into batches with their vertices already
 * in world space, so that many objects can share one draw call. build() only sorts triangles into
 * chunks on the processor and touches the device just to drop the old ones. Each frame update()
 * then finds which members still stand as they were sorted, and after it prepare() makes a chunk's
 * buffers when first needed and packs the indices of its drawn pieces. Members, pieces and chunks
 * refer to each other by position in members_ and chunks_, so these lists change only in build()
 * and clear().
 */
#include "render/SceneBatches.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "render/GpuCache.h"
#include "render/GroundDetail.h"

namespace fg {

namespace {

// A slot is marked with the bit 1u << slot, so slot 31 is the last that fits. Slots past it never
// become members.
constexpr int kMaxSlots = 32;  // slots a frame object can mark as batched

// Compares exactly, without tolerance: the slightest move counts as one, and a matrix holding a
// NaN differs even from itself.
bool sameMatrix(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}

// Rounds down, not towards zero: half a cell below zero gives -1 and half a cell above gives 0. A
// bare cast would give 0 for both and make the cells round the origin twice as wide.
int cellOf(float v) {
    return static_cast<int>(std::floor(v / SceneBatches::kCellSize));
}

}  // namespace

SceneBatches::~SceneBatches() {
    clear();
}

// Device objects go first, while the chunks still hold their names. With baked chunks this needs
// the context to be current, and so does the destructor.
void SceneBatches::clear() {
    for (Chunk& c : chunks_) {
        unbake(c);
    }
    chunks_.clear();
    members_.clear();
    byRenderer_.clear();
    sceneUid_ = 0;
}

size_t SceneBatches::bakedCount() const {
    return static_cast<size_t>(
        std::count_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.baked; }));
}

void SceneBatches::build(uint64_t sceneUid, const std::vector<const MeshRenderer*>& renderers) {
    clear();
    sceneUid_ = sceneUid;
    // material, layer, cell x, cell z, throws shadows, takes them
    using Key = std::tuple<const Material*, int, int, int, bool, bool>;
    // Maps to a position in chunks_ and not to a pointer, as chunks_ may move its elements while
    // it grows.
    std::map<Key, int> chunkOf;
    std::vector<Vec3> world;
    for (const MeshRenderer* mr : renderers) {
        if (!mr || !mr->isVisible() || mr->gameObject()->persistent() || !mr->mesh->valid()) {
            continue;
        }
        const Mesh& mesh = *mr->mesh;
        const Transform& t = mr->transform();
        const Mat4 model = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
        world.clear();
        // Transformed once per renderer and shared by its slots, for sorting and bounds only;
        // bake() works the vertices out again from the member's matrix.
        for (Vec3 p : mesh.positions) {
            world.push_back(model.transformPoint(p));
        }
        const int layer = mr->gameObject()->layer();
        const auto& mats = mr->sharedMaterials();
        // A slot needs both a material and a submesh: 3 materials on a mesh of 2 submeshes give 2
        // slots.
        const int slots = std::min({static_cast<int>(mats.size()), mesh.subMeshCount(), kMaxSlots});
        const int first = static_cast<int>(members_.size());
        for (int slot = 0; slot < slots; ++slot) {
            const std::shared_ptr<Material>& mat = mats[static_cast<size_t>(slot)];
            const SubMesh range = mesh.subMesh(slot);
            if (!mat || mat->transparent || range.indexCount < 3) {
                continue;
            }
            const int member = static_cast<int>(members_.size());
            // Records what the renderer looked like when sorted: id, material, mesh, mesh version
            // and matrix. update() compares against these to tell whether the batch still shows
            // the truth.
            members_.push_back({mr, mr->id(), slot, mat.get(), mr->mesh, mesh.version(), model,
                                mesh.ground, false, false});
            // Each triangle goes to the square of ground under its centre; the member's
            // triangles in a square make one piece (members come one after another).
            for (uint32_t i = range.indexStart; i + 2 < range.indexStart + range.indexCount;
                 i += 3) {
                const Vec3 a = world[mesh.indices[i]];
                const Vec3 b = world[mesh.indices[i + 1]];
                const Vec3 c = world[mesh.indices[i + 2]];
                const Vec3 mid = (a + b + c) * (1.0f / 3);
                // All that one draw call must have in common, plus the ground cell, which keeps a
                // chunk small enough to be culled. A large floor is thus split over several
                // chunks, while two props of one material in one cell share theirs.
                const Key key{mat.get(),     layer,           cellOf(mid.x),
                              cellOf(mid.z), mr->castShadows, mr->receiveShadows};
                auto [it, fresh] = chunkOf.try_emplace(key, static_cast<int>(chunks_.size()));
                if (fresh) {
                    chunks_.emplace_back();
                    chunks_.back().material = mat;
                    chunks_.back().layer = layer;
                    chunks_.back().castsShadows = mr->castShadows;
                    chunks_.back().receivesShadows = mr->receiveShadows;
                }
                Chunk& chunk = chunks_[static_cast<size_t>(it->second)];
                // Looking at the last piece is enough: member numbers only grow, so a chunk never
                // returns to an earlier member.
                if (chunk.pieces.empty() || chunk.pieces.back().member != member) {
                    Chunk::Piece piece;
                    piece.member = member;
                    piece.firstTriangle = static_cast<uint32_t>(chunk.triangles.size());
                    chunk.pieces.push_back(piece);
                }
                Chunk::Piece& piece = chunk.pieces.back();
                // Stores where the triangle's three indices begin in the mesh, not its running
                // number: the second triangle of a submesh starting at 30 is kept as 33.
                chunk.triangles.push_back(i);
                ++piece.triangles;
                piece.bounds.add(a);
                piece.bounds.add(b);
                piece.bounds.add(c);
            }
        }
        // A renderer without any batched slot gets no entry, so an entry found in update() has at
        // least one member to read the id from.
        if (static_cast<int>(members_.size()) > first) {
            byRenderer_[mr] = {first, static_cast<int>(members_.size()) - first};
        }
    }
    for (Chunk& c : chunks_) {
        c.triangles.shrink_to_fit();
    }
}

// Builds the chunk's vertices and all its forms, drawn pieces or not, so that later changes of
// what is drawn need new indices only.
void SceneBatches::bake(Chunk& chunk) {
    std::vector<float> v;
    // Eight floats a vertex. The divisions by kMeshFloatsPerVertex below turn float counts into
    // vertex numbers and rely on this layout.
    auto put = [&v](Vec3 p, Vec3 n, Vec2 uv) {
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    };
    // Each piece's index list of each of its forms, in the batch's vertices.
    std::vector<std::vector<std::vector<uint32_t>>> lists(chunk.pieces.size());
    std::vector<std::vector<float>> errors(chunk.pieces.size());
    std::vector<int32_t> remap;
    std::vector<GroundVertex> local;
    for (size_t pi = 0; pi < chunk.pieces.size(); ++pi) {
        Chunk::Piece& piece = chunk.pieces[pi];
        const Member& m = members_[static_cast<size_t>(piece.member)];
        const Mesh& mesh = *m.mesh;
        const bool mirrored = m.model.linearDeterminant() < 0;
        // Normals need the inverse transpose to stay upright under uneven scale. With x doubled, a
        // slope along (1,-1,0) becomes (2,-1,0) and its normal (1,1,0) becomes (0.5,1,0), still at
        // right angles.
        const Mat4 normalMatrix = m.model.inverse().transposed();
        // From mesh vertex to the piece's own vertex number, -1 while unused. Triangles of one
        // piece share vertices; pieces do not share with each other.
        remap.assign(mesh.positions.size(), -1);
        local.clear();
        const uint32_t base = static_cast<uint32_t>(v.size() / kMeshFloatsPerVertex);
        std::vector<uint32_t> fine;
        auto vertex = [&](uint32_t src) {
            if (remap[src] < 0) {
                remap[src] = static_cast<int32_t>(local.size());
                const Vec3 p = m.model.transformPoint(mesh.positions[src]);
                const Vec3 n = normalMatrix.transformDirection(
                    src < mesh.normals.size() ? mesh.normals[src] : Vec3::up());
                const Vec2 uv = src < mesh.uvs.size() ? mesh.uvs[src] : Vec2{};
                local.push_back({p, n, uv});
                put(p, n, uv);
            }
            return static_cast<uint32_t>(remap[src]);
        };
        for (uint32_t t = piece.firstTriangle; t < piece.firstTriangle + piece.triangles; ++t) {
            const uint32_t i = chunk.triangles[t];
            const uint32_t a = vertex(mesh.indices[i]);
            const uint32_t b = vertex(mesh.indices[i + 1]);
            const uint32_t c = vertex(mesh.indices[i + 2]);
            // A mirrored renderer's triangles wind the other way round in the world; turned
            // back, the batch keeps one front-face rule.
            fine.insert(fine.end(), mirrored ? std::initializer_list<uint32_t>{a, c, b}
                                             : std::initializer_list<uint32_t>{a, b, c});
        }
        std::vector<GroundForm> forms;
        if (m.ground) {
            forms = groundForms(local, fine, kMaxForms - 1);
        } else {
            forms.resize(1);
            forms[0].indices = std::move(fine);
        }
        const uint32_t n = static_cast<uint32_t>(local.size());
        for (GroundForm& f : forms) {
            const uint32_t own = static_cast<uint32_t>(v.size() / kMeshFloatsPerVertex);
            for (const GroundVertex& g : f.vertices) {
                put(g.position, g.normal, g.uv);
            }
            for (uint32_t& i : f.indices) {
                // Indices below n mean the piece's shared vertices, those from n on the form's own
                // extra ones. With base 100, n 40 and own 140, index 5 becomes 105 and index 43
                // becomes 143.
                i = i < n ? base + i : own + (i - n);
            }
            lists[pi].push_back(std::move(f.indices));
            errors[pi].push_back(f.error);
        }
    }
    // The whole index list: form by form, every piece in its own form or its coarsest.
    chunk.forms = 1;
    for (const auto& l : lists) {
        chunk.forms = std::max(chunk.forms, static_cast<int>(l.size()));
    }
    std::vector<uint32_t> indices;
    for (int k = 0; k < chunk.forms; ++k) {
        chunk.formError[k] = 0;
        for (size_t pi = 0; pi < chunk.pieces.size(); ++pi) {
            // A piece with fewer forms repeats its last one. If one piece has three forms and
            // another has one, form 2 holds the third of the first and the only one of the second.
            // Each piece needs at least one form here.
            const size_t f = std::min(static_cast<size_t>(k), lists[pi].size() - 1);
            Chunk::Piece& piece = chunk.pieces[pi];
            piece.start[k] = static_cast<uint32_t>(indices.size());
            piece.count[k] = static_cast<uint32_t>(lists[pi][f].size());
            indices.insert(indices.end(), lists[pi][f].begin(), lists[pi][f].end());
            // A form is as far off as its worst piece, so one error value holds for the whole
            // chunk.
            chunk.formError[k] = std::max(chunk.formError[k], errors[pi][f]);
        }
    }
    // 65535 vertices use indices 0 to 65534, which fit in 16 bits and halve the index buffer.
    const bool shorts = v.size() / kMeshFloatsPerVertex <= 0xFFFF;
    chunk.indexType = shorts ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    std::vector<uint16_t> indices16;
    if (shorts) {
        indices16.assign(indices.begin(), indices.end());
    }
    gl::GenVertexArrays(1, &chunk.vao);
    gl::GenBuffers(1, &chunk.vertexBuffer);
    gl::GenBuffers(1, &chunk.indexBuffer);
    // Bound before the buffers, because the vertex array records the attribute layout and the
    // index buffer bound while it is current.
    gl::BindVertexArray(chunk.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, chunk.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                   GL_STATIC_DRAW);
    describeMeshVertices();
    // Every piece at first; a batch of one piece never needs other indices than these.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.indexBuffer);
    const size_t indexBytes =
        shorts ? indices16.size() * sizeof(uint16_t) : indices.size() * sizeof(uint32_t);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes),
                   shorts ? static_cast<const void*>(indices16.data()) : indices.data(),
                   GL_DYNAMIC_DRAW);
    gl::BindVertexArray(0);
    bytesUploaded_ += v.size() * sizeof(float) + indexBytes;
    // The full list stays in memory as the source sendIndices() picks drawn pieces from. A single
    // piece is switched by its count alone and needs no copy.
    if (chunk.pieces.size() > 1) {
        if (shorts) {
            chunk.indices16 = std::move(indices16);
        } else {
            chunk.indices32 = std::move(indices);
        }
    }
    chunk.baked = true;
    // The ranges to draw, formStart and formCount, are not set here; the mark makes prepare() fill
    // them in.
    chunk.dirty = true;
}

// Triangles and pieces stay, so bake() can make the chunk again. Names are zeroed even when GL is
// not loaded and nothing can be deleted.
void SceneBatches::unbake(Chunk& c) {
    if (c.baked && gl::loaded()) {
        gl::DeleteVertexArrays(1, &c.vao);
        gl::DeleteBuffers(1, &c.vertexBuffer);
        gl::DeleteBuffers(1, &c.indexBuffer);
    }
    c.vao = c.vertexBuffer = c.indexBuffer = 0;
    c.indices16 = {};
    c.indices32 = {};
    c.baked = false;
    c.dirty = true;
}

// Runs once a frame before prepare(), as it decides which pieces are drawn. A member not reached
// through `objects` stays undrawn this frame.
void SceneBatches::update(std::vector<FrameObject>& objects, uint64_t frame) {
    for (Member& m : members_) {
        m.drawn = false;
    }
    for (FrameObject& o : objects) {
        auto it = byRenderer_.find(o.renderer);
        // A renderer made at the address of a destroyed one is not what was sorted.
        if (it == byRenderer_.end() ||
            members_[static_cast<size_t>(it->second.first)].id != o.renderer->id()) {
            continue;
        }
        const auto& mats = o.renderer->sharedMaterials();
        for (int k = it->second.first; k < it->second.first + it->second.second; ++k) {
            Member& m = members_[static_cast<size_t>(k)];
            if (m.evicted) {
                continue;
            }
            // A slot past the end of a shortened material list gives null, which never equals a
            // member's material, so the member is evicted.
            const Material* now = static_cast<size_t>(m.slot) < mats.size()
                                      ? mats[static_cast<size_t>(m.slot)].get()
                                      : nullptr;
            if (now != m.material || o.renderer->mesh != m.mesh ||
                m.mesh->version() != m.meshVersion || !sameMatrix(o.model, m.model)) {
                m.evicted = true;  // it moves or changes: drawn on its own from now on
                continue;
            }
            if (m.material->transparent) {
                continue;  // faded for a while: drawn with the see-through objects
            }
            m.drawn = true;
            // Set together with `drawn`, so the slot is marked as batched exactly when its pieces
            // are in the batch; otherwise it would show twice or not at all.
            o.batchedSlots |= 1u << static_cast<unsigned>(m.slot);
        }
    }
    for (Chunk& c : chunks_) {
        bool changed = false;
        uint32_t count = 0;
        // Only the drawn pieces count, so a hidden or evicted member no longer stretches the box
        // used for culling.
        c.bounds = {};
        for (Chunk::Piece& p : c.pieces) {
            const bool drawn = members_[static_cast<size_t>(p.member)].drawn;
            changed |= drawn != p.drawn;
            p.drawn = drawn;
            if (drawn) {
                count += p.triangles * 3;
                c.bounds.add(p.bounds);
            }
        }
        c.indexCount = count;
        // Added to the mark, never cleared here: a change made while the chunk is out of view
        // waits until prepare() sends the indices.
        c.dirty |= changed;
        // Drawn last in frame 100, a chunk is freed at frame 101 + kKeepFrames. Adding on this
        // side avoids an unsigned difference that could wrap.
        if (c.baked && frame > c.lastDrawn + kKeepFrames) {
            unbake(c);  // out of sight for a while: made again when it comes back
        }
    }
}

// Baking comes first because it marks the chunk dirty, which then fills its ranges. Needs a
// current context; the reference holds until the next build() or clear().
const SceneBatches::Chunk& SceneBatches::prepare(size_t i, uint64_t frame) {
    Chunk& c = chunks_[i];
    if (!c.baked) {
        bake(c);
    }
    if (c.dirty) {
        sendIndices(c);
    }
    c.lastDrawn = frame;
    return c;
}

void SceneBatches::sendIndices(Chunk& c) {
    c.dirty = false;
    if (c.pieces.size() <= 1) {
        // Its one piece is the whole index buffer, drawn or not.
        for (int k = 0; k < c.forms; ++k) {
            const bool drawn = !c.pieces.empty() && c.pieces[0].drawn;
            c.formStart[k] = drawn ? c.pieces[0].start[k] : 0;
            c.formCount[k] = drawn ? c.pieces[0].count[k] : 0;
        }
        return;
    }
    const bool shorts = c.indexType == GL_UNSIGNED_SHORT;
    scratch16_.clear();
    scratch_.clear();
    for (int k = 0; k < c.forms; ++k) {
        // Starts count indices, not bytes. If the drawn pieces have 300 and 60 indices in form 0
        // and 100 and 60 in form 1, form 0 is 0 with count 360 and form 1 starts at 360 with count
        // 160.
        c.formStart[k] = static_cast<uint32_t>(shorts ? scratch16_.size() : scratch_.size());
        for (const Chunk::Piece& p : c.pieces) {
            if (!p.drawn) {
                continue;
            }
            if (shorts) {
                scratch16_.insert(scratch16_.end(), c.indices16.begin() + p.start[k],
                                  c.indices16.begin() + p.start[k] + p.count[k]);
            } else {
                scratch_.insert(scratch_.end(), c.indices32.begin() + p.start[k],
                                c.indices32.begin() + p.start[k] + p.count[k]);
            }
        }
        c.formCount[k] =
            static_cast<uint32_t>(shorts ? scratch16_.size() : scratch_.size()) - c.formStart[k];
    }
    const size_t bytes =
        shorts ? scratch16_.size() * sizeof(uint16_t) : scratch_.size() * sizeof(uint32_t);
    // With no piece drawn the counts are already zero, so the old buffer contents can stay.
    if (bytes == 0) {
        return;
    }
    // The index buffer binding belongs to the bound vertex array; without this line the next one
    // would change whichever array was bound before.
    gl::BindVertexArray(c.vao);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes),
                   shorts ? static_cast<const void*>(scratch16_.data()) : scratch_.data(),
                   GL_DYNAMIC_DRAW);
    gl::BindVertexArray(0);
    bytesUploaded_ += bytes;
}

}  // namespace fg
