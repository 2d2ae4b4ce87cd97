#include "render/SceneBatches.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"

namespace fg {

namespace {

constexpr int kFloatsPerVertex = 8;  // position, normal, texture coordinate
constexpr int kMaxSlots = 32;        // slots a frame object can mark as batched

float determinant3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

bool sameMatrix(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}

int cellOf(float v) {
    return static_cast<int>(std::floor(v / SceneBatches::kCellSize));
}

}  // namespace

SceneBatches::~SceneBatches() {
    clear();
}

void SceneBatches::clear() {
    if (gl::loaded()) {
        for (Chunk& c : chunks_) {
            gl::DeleteVertexArrays(1, &c.vao);
            gl::DeleteBuffers(1, &c.vertexBuffer);
            gl::DeleteBuffers(1, &c.indexBuffer);
        }
    }
    chunks_.clear();
    members_.clear();
    byRenderer_.clear();
    sceneUid_ = 0;
}

size_t SceneBatches::evictedCount() const {
    size_t n = 0;
    for (const Member& m : members_) {
        n += m.evicted ? 1 : 0;
    }
    return n;
}

void SceneBatches::build(uint64_t sceneUid, const std::vector<const MeshRenderer*>& renderers) {
    clear();
    sceneUid_ = sceneUid;
    using Key = std::tuple<const Material*, int, int, int>;  // material, layer, cell x, cell z
    std::map<Key, int> chunkOf;
    std::vector<std::vector<float>> vertices;  // per chunk, until it goes to the device
    std::vector<Vec3> world, normals;
    std::map<int, std::vector<uint32_t>> trianglesIn;  // chunk -> first index of each triangle
    std::vector<int32_t> remap;

    for (const MeshRenderer* mr : renderers) {
        if (!mr || !mr->alive() || !mr->mesh || mr->gameObject()->persistent() ||
            !mr->mesh->valid()) {
            continue;
        }
        const Mesh& mesh = *mr->mesh;
        const Transform& t = mr->transform();
        const Mat4 model = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
        const bool mirrored = determinant3(model) < 0;
        const Mat4 normalMatrix = model.inverse().transposed();
        world.clear();
        normals.clear();
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            world.push_back(model.transformPoint(mesh.positions[i]));
            normals.push_back(normalMatrix.transformDirection(
                i < mesh.normals.size() ? mesh.normals[i] : Vec3::up()));
        }
        const int layer = mr->gameObject()->layer();
        const auto& mats = mr->sharedMaterials();
        const int slots = std::min({static_cast<int>(mats.size()), mesh.subMeshCount(), kMaxSlots});
        const int first = static_cast<int>(members_.size());
        for (int slot = 0; slot < slots; ++slot) {
            const std::shared_ptr<Material>& mat = mats[static_cast<size_t>(slot)];
            const SubMesh range = mesh.subMesh(slot);
            if (!mat || mat->transparent || range.indexCount < 3) {
                continue;
            }
            const int member = static_cast<int>(members_.size());
            members_.push_back(
                {mr, mr->id(), slot, mat.get(), &mesh, mesh.version(), model, false, false});
            // Each triangle goes to the square of ground under its centre.
            trianglesIn.clear();
            for (uint32_t i = range.indexStart; i + 2 < range.indexStart + range.indexCount;
                 i += 3) {
                const Vec3 c = (world[mesh.indices[i]] + world[mesh.indices[i + 1]] +
                                world[mesh.indices[i + 2]]) *
                               (1.0f / 3);
                const Key key{mat.get(), layer, cellOf(c.x), cellOf(c.z)};
                auto [it, fresh] = chunkOf.try_emplace(key, static_cast<int>(chunks_.size()));
                if (fresh) {
                    chunks_.emplace_back();
                    chunks_.back().material = mat;
                    chunks_.back().layer = layer;
                    vertices.emplace_back();
                }
                trianglesIn[it->second].push_back(i);
            }
            for (const auto& [chunkIndex, tris] : trianglesIn) {
                Chunk& chunk = chunks_[static_cast<size_t>(chunkIndex)];
                std::vector<float>& v = vertices[static_cast<size_t>(chunkIndex)];
                remap.assign(mesh.positions.size(), -1);
                Chunk::Piece piece;
                piece.member = member;
                piece.start = static_cast<uint32_t>(chunk.indices.size());
                auto vertex = [&](uint32_t src) {
                    if (remap[src] < 0) {
                        remap[src] = static_cast<int32_t>(v.size() / kFloatsPerVertex);
                        const Vec3 p = world[src];
                        const Vec3 n = normals[src];
                        const Vec2 uv = src < mesh.uvs.size() ? mesh.uvs[src] : Vec2{};
                        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
                        piece.bounds.add(p);
                    }
                    return static_cast<uint32_t>(remap[src]);
                };
                for (uint32_t i : tris) {
                    const uint32_t a = vertex(mesh.indices[i]);
                    const uint32_t b = vertex(mesh.indices[i + 1]);
                    const uint32_t c = vertex(mesh.indices[i + 2]);
                    // A mirrored renderer's triangles wind the other way round in the world;
                    // turned back, the batch keeps one front-face rule.
                    chunk.indices.insert(chunk.indices.end(),
                                         mirrored ? std::initializer_list<uint32_t>{a, c, b}
                                                  : std::initializer_list<uint32_t>{a, b, c});
                }
                piece.count = static_cast<uint32_t>(chunk.indices.size()) - piece.start;
                chunk.pieces.push_back(piece);
            }
        }
        if (static_cast<int>(members_.size()) > first) {
            byRenderer_[mr] = {first, static_cast<int>(members_.size()) - first};
        }
    }
    for (size_t i = 0; i < chunks_.size(); ++i) {
        upload(chunks_[i], vertices[i]);
    }
}

void SceneBatches::upload(Chunk& c, const std::vector<float>& v) {
    gl::GenVertexArrays(1, &c.vao);
    gl::GenBuffers(1, &c.vertexBuffer);
    gl::GenBuffers(1, &c.indexBuffer);
    gl::BindVertexArray(c.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, c.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                   GL_STATIC_DRAW);
    bytesUploaded_ += v.size() * sizeof(float);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(6 * sizeof(float)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBuffer);
    gl::BindVertexArray(0);
}

void SceneBatches::update(std::vector<FrameObject>& objects) {
    for (Member& m : members_) {
        m.drawn = false;
    }
    for (FrameObject& o : objects) {
        auto it = byRenderer_.find(o.renderer);
        // A renderer made at the address of a destroyed one is not what was baked.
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
            const Material* now = static_cast<size_t>(m.slot) < mats.size()
                                      ? mats[static_cast<size_t>(m.slot)].get()
                                      : nullptr;
            if (now != m.material || o.renderer->mesh.get() != m.mesh ||
                m.mesh->version() != m.meshVersion || !sameMatrix(o.model, m.model)) {
                m.evicted = true;  // it moves or changes: drawn on its own from now on
                continue;
            }
            if (m.material->transparent) {
                continue;  // faded for a while: drawn with the see-through objects
            }
            m.drawn = true;
            o.batchedSlots |= 1u << static_cast<unsigned>(m.slot);
        }
    }
    for (Chunk& c : chunks_) {
        bool changed = false;
        for (Chunk::Piece& p : c.pieces) {
            const bool drawn = members_[static_cast<size_t>(p.member)].drawn;
            changed |= drawn != p.drawn;
            p.drawn = drawn;
        }
        if (changed) {
            refresh(c);
        }
    }
}

void SceneBatches::refresh(Chunk& c) {
    scratch_.clear();
    c.bounds = {};
    for (const Chunk::Piece& p : c.pieces) {
        if (p.drawn) {
            scratch_.insert(scratch_.end(), c.indices.begin() + p.start,
                            c.indices.begin() + p.start + p.count);
            c.bounds.add(p.bounds);
        }
    }
    c.indexCount = static_cast<uint32_t>(scratch_.size());
    if (scratch_.empty()) {
        return;
    }
    gl::BindVertexArray(c.vao);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(scratch_.size() * sizeof(uint32_t)), scratch_.data(),
                   GL_DYNAMIC_DRAW);
    gl::BindVertexArray(0);
    bytesUploaded_ += scratch_.size() * sizeof(uint32_t);
}

}  // namespace fg
