/*
 * Keeps device copies of meshes and textures, and boxes worked out on the CPU, in three maps keyed
 * by uid. A request finds or creates the entry, stamps it with the current frame number and redoes
 * the work only if the stored version differs from the asset's. beginFrame() advances that number
 * and drops entries whose stamp is too old, so it has to run once a frame for ages to mean frames.
 * Calls that create, refresh or delete device objects need the context to be current.
 */
#include "render/GpuCache.h"

#include <iterator>
#include <vector>

namespace fg {

void describeMeshVertices() {
    // 8 floats of 4 bytes make a stride of 32 bytes, with the position at byte 0, the normal at 12
    // and the texture coordinate at 24. mesh() writes its floats in this same order, so the two
    // must change together.
    const GLsizei stride = kMeshFloatsPerVertex * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(6 * sizeof(float)));
}

namespace {

void freeMesh(GpuMesh& g) {
    gl::DeleteVertexArrays(1, &g.vao);
    gl::DeleteBuffers(1, &g.vertexBuffer);
    gl::DeleteBuffers(1, &g.indexBuffer);
}

GLint minFilter(FilterMode f, bool mips) {
    if (!mips) {
        return f == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    }
    switch (f) {
        case FilterMode::Point:
            return GL_NEAREST_MIPMAP_NEAREST;
        case FilterMode::Bilinear:
            return GL_LINEAR_MIPMAP_NEAREST;
        case FilterMode::Trilinear:
            // Trilinear leaves the switch for the return below, which also serves a value outside
            // the enum.
            break;
    }
    return GL_LINEAR_MIPMAP_LINEAR;
}

}  // namespace

GpuCache::~GpuCache() {
    // Deletes device objects when the functions are loaded, so the cache must be destroyed while
    // its context is still current.
    clear();
}

void GpuCache::clear() {
    // Without a successful load the GL pointers may be null, so only the records are dropped.
    if (!gl::loaded()) {
        meshes_.clear();
        textures_.clear();
        bounds_.clear();
        return;
    }
    for (auto& [uid, g] : meshes_) {
        freeMesh(g);
    }
    for (auto& [uid, g] : textures_) {
        gl::DeleteTextures(1, &g.id);
    }
    meshes_.clear();
    textures_.clear();
    bounds_.clear();
}

void GpuCache::beginFrame() {
    ++frame_;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // An entry last used in frame 10 is kept in frame 610, where the difference is 600, and
        // freed in frame 611.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            freeMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            gl::DeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = bounds_.begin(); it != bounds_.end();) {
        it = frame_ - it->second.lastUsed > kKeepFrames ? bounds_.erase(it) : std::next(it);
    }
}

const GpuMesh& GpuCache::mesh(const Mesh& m) {
    // The reference returned stays good while other meshes are added, since unordered_map does not
    // move its elements, but not once beginFrame() or clear() erases the entry.
    GpuMesh& g = meshes_[m.uid()];
    g.lastUsed = frame_;
    if (g.vao && g.version == m.version()) {
        return g;
    }
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vertexBuffer);
        gl::GenBuffers(1, &g.indexBuffer);
    }
    // Interleaved position, normal, texture coordinate; missing normals or coordinates
    // read as zero rather than past the end of a short list.
    std::vector<float> v;
    v.reserve(m.positions.size() * 8);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = m.positions[i];
        // A vertex without a normal of its own gets Vec3::up(), and one without a texture
        // coordinate a default Vec2.
        Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3::up();
        Vec2 t = i < m.uvs.size() ? m.uvs[i] : Vec2{};
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    for (uint32_t i : m.indices) {
        // With 4 positions, index 4 becomes 0: the index count stays the same and no index points
        // past the vertices.
        idx.push_back(i < m.positions.size() ? i : 0);
    }
    // Bound before the index buffer, because the vertex array records the element buffer binding.
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                   idx.data(), GL_STATIC_DRAW);
    meshBytes_ += (v.size() * sizeof(float)) + (idx.size() * sizeof(uint32_t));
    // Has to run while vertexBuffer is still bound: each attribute pointer captures the array
    // buffer bound at that moment.
    describeMeshVertices();
    gl::BindVertexArray(0);
    g.version = m.version();
    return g;
}

const Bounds& GpuCache::bounds(const Mesh& m) {
    MeshBounds& b = bounds_[m.uid()];
    b.lastUsed = frame_;
    if (b.version != m.version()) {
        b.bounds = {};
        for (Vec3 p : m.positions) {
            b.bounds.add(p);
        }
        b.version = m.version();
    }
    return b.bounds;
}

void GpuCache::upload(const Texture2D& t, GpuTexture& g) {
    bool fresh = !g.id;
    if (fresh) {
        gl::GenTextures(1, &g.id);
    }
    gl::BindTexture(GL_TEXTURE_2D, g.id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Compared before the fields of g are overwritten below. Storage of the same size and level
    // count is refilled in place; otherwise each level is allocated anew.
    bool sameShape =
        !fresh && g.width == t.width() && g.height == t.height() && g.levels == t.mipmapCount();
    for (int l = 0; l < t.mipmapCount(); ++l) {
        if (sameShape) {
            gl::TexSubImage2D(GL_TEXTURE_2D, l, 0, 0, t.mipWidth(l), t.mipHeight(l), GL_RGBA,
                              GL_UNSIGNED_BYTE, t.data(l));
        } else {
            gl::TexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, t.mipWidth(l), t.mipHeight(l), 0, GL_RGBA,
                           GL_UNSIGNED_BYTE, t.data(l));
        }
        textureBytes_ +=
            static_cast<uint64_t>(t.mipWidth(l)) * static_cast<uint64_t>(t.mipHeight(l)) * 4;
    }
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // The default maximum level is far higher, and a chain that stops before 1x1 would make the
    // texture incomplete under a mipmapped filter.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t.mipmapCount() - 1);
    g.width = t.width();
    g.height = t.height();
    g.levels = t.mipmapCount();
    g.version = t.version();
    setSampling(t, g);
    ++textureUploads_;
}

// Works on whichever texture is bound to GL_TEXTURE_2D, so the caller binds g.id first.
void GpuCache::setSampling(const Texture2D& t, GpuTexture& g) {
    bool mips = t.mipmapCount() > 1;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter(t.filterMode, mips));
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                      t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.wrap = t.wrapMode;
    g.filter = t.filterMode;
}

GLuint GpuCache::texture(const Texture2D& t) {
    GpuTexture& g = textures_[t.uid()];
    g.lastUsed = frame_;
    if (!g.id || g.version != t.version()) {
        upload(t, g);
    } else if (g.wrap != t.wrapMode || g.filter != t.filterMode) {
        // A change of sampling alone needs no new pixels.
        gl::BindTexture(GL_TEXTURE_2D, g.id);
        setSampling(t, g);
    }
    // The texture is left bound only if something changed above, so a caller must bind the id
    // itself.
    return g.id;
}

}  // namespace fg
