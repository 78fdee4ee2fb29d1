// The GL 3.3 core device. SDL makes the window (or the offscreen surface) and the context; libepoxy resolves the
// GL entry points. Everything draws into an offscreen screen buffer that screenshots read and a visible window
// receives a copy of. GPU copies of meshes, textures and render targets are made on first use, remade when the
// asset's version changes, and dropped a little after the asset is deleted (the caches hold weak pointers).
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

// The attribute locations must match the pointers that MeshFor sets up. The texture coordinate is
// scaled first and then offset: 0.5 with scale 2 and offset 0.25 becomes 1.25.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTexScaleOffset;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv * uTexScaleOffset.xy + uTexScaleOffset.zw;
}
)";

// The light direction points the way the light travels, hence the minus sign. A surface turned 60
// degrees from the light gets half its colour plus the ambient part, and one facing away gets
// ambient only. Alpha is not lit.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = vColor * uColor * texture(uTexture, vUv);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, -uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    fragColor = c;
}
)";

// Positions are already in the list's space, so there is no model matrix. Here the texture
// coordinate is at location 1 and the colour at 2, unlike in the mesh shader; Open binds the
// dynamic vertex array to match.
const char* kListVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* kListFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor * uColor; }
)";

// Interleaved layout of the mesh vertex buffer, 36 bytes each: 12 for position, 12 for normal, 4
// for colour and 8 for the texture coordinate. MeshFor describes it to GL through offsetof, so a
// changed field needs its attribute pointer changed too.
struct MeshVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

// GL copy of one mesh, cached under the mesh's id. The version tells MeshFor when to upload again,
// and the weak pointer lets Sweep notice that the mesh is gone without keeping it alive.
struct GpuMesh {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Matches the index data last uploaded; glDrawElements would misread the buffer with the other
    // type.
    GLenum indexType = GL_UNSIGNED_SHORT;
};

struct GpuTexture {
    std::weak_ptr<Texture2D> texture;
    uint64_t version = 0;
    GLuint id = 0;
};

// Framebuffer and renderbuffers behind one RenderTexture. The size is the one the storage was made
// with, which SetTarget and ReadPixels use. The depth name stays 0 for a target that never asked
// for depth.
struct GpuTarget {
    std::weak_ptr<RenderTexture> target;
    uint64_t version = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// True when `object` reached `status`; otherwise logs its info log under `what`.
template <class GetIv, class GetLog>
bool Succeeded(GLuint object, GLenum status, GetIv getiv, GetLog getLog, const char* what) {
    // The two callables are the GL query functions, so the same code checks shaders and programs,
    // whose queries differ only in name.
    GLint ok = 0;
    getiv(object, status, &ok);
    if (ok) return true;
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    Log::Error("GL {0} failed: {1}", what, log);
    return false;
}

// Returns the shader name even after a failed compile: linking then fails too, and Link turns that
// into a 0 for its caller.
GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    (void)Succeeded(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader compile");
    return s;
}

GLuint Link(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader that is still attached is only marked for deletion here and goes away with the
    // program, so the program remains usable.
    glDeleteShader(v);
    glDeleteShader(f);
    if (!Succeeded(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "program link")) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Creates the names that are still 0 and allocates storage for the given size. On a resize the
// same names get new storage, so the framebuffer name that callers hold stays valid, but the old
// contents are lost. It leaves the framebuffer bound.
void MakeTargetStorage(GLuint& fbo, GLuint& color, GLuint& depth, int w, int h, int depthBits) {
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (!color) glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (depthBits > 0) {
        if (!depth) glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Requests above 16 bits get 24 and the rest get 16: a request for 32 gives 24, one for 8
        // gives 16.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GL framebuffer {0}x{1} is incomplete", w, h);
}

// GL_FALSE passes the sixteen floats on without transposing, so they have to be in column order,
// as the shaders' matrix times vector products expect.
void SetMat4(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

class GlDevice final : public RenderDevice {
public:
    ~GlDevice() override { Close(); }

    // Brings up video, window, context, programs, dynamic buffers and screen buffer in that order,
    // as each needs the ones before. On false the device must not be drawn with; Close, run by the
    // destructor, releases whatever was already made.
    bool Open(const GraphicsSettings& settings) override {
        headless = settings.headless;
        // A driver named in the environment wins over the offscreen default, so a headless run can
        // still be pointed at another one.
        if (headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("SDL video init failed: {0}", SDL_GetError());
            return false;
        }
        // SDL's video subsystem and the GL driver stay loaded for the life of the process: SDL would unload the
        // driver with the last GL window, and a driver unloaded with allocations still reachable only from inside
        // it reads as a leak (as does SDL's driver record once the subsystem quits with the driver pinned).
        static const bool driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)driverPinned;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // Headless mode still needs a window to own the context, but a hidden one; a visible one
        // can be resized and gets full-resolution pixels on high-density displays.
        Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
        if (!window) {
            Log::Error("SDL window failed: {0}", SDL_GetError());
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            Log::Error("GL 3.3 core context failed: {0}", SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window, context);
        // Headless runs never wait for the display, even with vsync asked for.
        SDL_GL_SetSwapInterval(settings.vsync && !headless ? 1 : 0);
        if (epoxy_gl_version() < 33) {
            Log::Error("GL 3.3 needed, got {0}", epoxy_gl_version());
            return false;
        }
        const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // glGetString may return null, which must not reach the std::string.
        renderer = r ? r : "unknown";
        screenWidth = settings.width;
        screenHeight = settings.height;

        meshProgram = Link(kMeshVertex, kMeshFragment);
        listProgram = Link(kListVertex, kListFragment);
        if (!meshProgram || !listProgram) return false;
        // Locations are fixed once the program is linked, so they are looked up here once instead
        // of at each draw.
        mesh.viewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
        mesh.model = glGetUniformLocation(meshProgram, "uModel");
        mesh.normalMatrix = glGetUniformLocation(meshProgram, "uNormalMatrix");
        mesh.texScaleOffset = glGetUniformLocation(meshProgram, "uTexScaleOffset");
        mesh.color = glGetUniformLocation(meshProgram, "uColor");
        mesh.lit = glGetUniformLocation(meshProgram, "uLit");
        mesh.lightDirection = glGetUniformLocation(meshProgram, "uLightDirection");
        mesh.lightColor = glGetUniformLocation(meshProgram, "uLightColor");
        mesh.ambient = glGetUniformLocation(meshProgram, "uAmbient");
        glUseProgram(meshProgram);
        // glUniform writes to the program in use, hence the glUseProgram before it. The sampler
        // reads texture unit 0, the unit BindTexture binds to, since the active unit is left at
        // its default.
        glUniform1i(glGetUniformLocation(meshProgram, "uTexture"), 0);
        list.viewProjection = glGetUniformLocation(listProgram, "uViewProjection");
        list.color = glGetUniformLocation(listProgram, "uColor");
        glUseProgram(listProgram);
        glUniform1i(glGetUniformLocation(listProgram, "uTexture"), 0);

        glGenVertexArrays(1, &dynamicVao);
        glGenBuffers(1, &dynamicVbo);
        glGenBuffers(1, &dynamicIbo);
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        // The vertex array records this index buffer binding and the attribute pointers below, so
        // DrawList gets them back by binding the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                              reinterpret_cast<void*>(offsetof(DrawVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
        glEnableVertexAttribArray(2);
        // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 51 as 0.2.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex),
                              reinterpret_cast<void*>(offsetof(DrawVertex, color)));
        glBindVertexArray(0);
        // Pixel rows are taken as tightly packed in both directions, without padding at their
        // ends.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        MakeTargetStorage(screenFbo, screenColor, screenDepth, screenWidth, screenHeight, 24);
        return true;
    }

    std::string Name() const override { return renderer; }
    bool IsGpu() const override { return true; }

    // Resets the counters, follows a resized window and reports the size to draw at. The drawable
    // size is in pixels, which can differ from the window's size on high-density displays. A size
    // of zero keeps the previous buffer, since storage of that size couldn't be rendered to.
    // Headless devices keep the size given to Open.
    void BeginFrame(int& w, int& h) override {
        stats = {};
        if (!headless) {
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            if (dw > 0 && dh > 0 && (dw != screenWidth || dh != screenHeight)) {
                screenWidth = dw;
                screenHeight = dh;
                MakeTargetStorage(screenFbo, screenColor, screenDepth, screenWidth, screenHeight, 24);
            }
        }
        w = screenWidth;
        h = screenHeight;
    }

    // Points drawing at a render texture, or at the screen buffer when there is none, and sets the
    // viewport in that target's pixels. Call it before the draws meant for the target, as they go
    // to whichever framebuffer is bound.
    void SetTarget(const std::shared_ptr<RenderTexture>& target, const Rect& viewport, bool clearColor,
                   bool clearDepth, Color clear) override {
        GLuint fbo = screenFbo;
        targetWidth = screenWidth;
        targetHeight = screenHeight;
        if (target) {
            // This creates or resizes the GPU storage when needed, so the first camera to draw
            // into a texture also allocates it.
            GpuTarget& t = TargetFor(target);
            fbo = t.fbo;
            targetWidth = t.width;
            targetHeight = t.height;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        const GLint x = static_cast<GLint>(std::lround(viewport.x));
        const GLint y = static_cast<GLint>(std::lround(viewport.y));
        const GLsizei w = static_cast<GLsizei>(std::lround(viewport.width));
        const GLsizei h = static_cast<GLsizei>(std::lround(viewport.height));
        glViewport(x, y, w, h);
        if (clearColor || clearDepth) {
            // Clear only the viewport, so cameras sharing a target keep each other's pixels.
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
            glClearColor(clear.r, clear.g, clear.b, clear.a);
            // glClear obeys the depth mask, and a transparent mesh drawn earlier leaves it off;
            // without this line the depth clear would do nothing.
            glDepthMask(GL_TRUE);
            glClear((clearColor ? GL_COLOR_BUFFER_BIT : 0) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
            // glViewport alone doesn't limit a clear, so the scissor did; it goes off again so
            // that mesh draws aren't cut by it.
            glDisable(GL_SCISSOR_TEST);
        }
    }

    // Uniforms belong to the program and keep their values, so the camera and light are sent once
    // here for all DrawMesh calls until the next SetView. Lists carry their own matrix and are not
    // affected.
    void SetView(const ViewConstants& v) override {
        view = v;
        glUseProgram(meshProgram);
        SetMat4(mesh.viewProjection, v.viewProjection);
        glUniform3f(mesh.lightDirection, v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
        glUniform3f(mesh.lightColor, v.lightColor.r, v.lightColor.g, v.lightColor.b);
        glUniform3f(mesh.ambient, v.ambient.r, v.ambient.g, v.ambient.b);
    }

    void DrawMesh(const std::shared_ptr<Mesh>& m, const Material& material, const Matrix4x4& model) override {
        GpuMesh* g = MeshFor(m);
        // Covers a null mesh, an empty one and one whose indices MeshFor rejected; none of them
        // counts as a draw.
        if (!g || g->indexCount == 0) return;
        glUseProgram(meshProgram);
        ApplyBlend(material.shader, true);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Triangles that appear clockwise on screen are front faces, the reverse of GL's default,
        // and the others are culled.
        glFrontFace(GL_CW);
        SetMat4(mesh.model, model);
        // Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of
        // (2, 1, 1) multiplies a normal's x by 0.5, not 2. The nine floats are the upper 3x3 part,
        // column by column, so elements 3, 7 and 11 are skipped. The fragment shader restores the
        // length.
        const Matrix4x4 n = model.Inverse().Transpose();
        const float normal[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
        glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, normal);
        glUniform4f(mesh.color, material.color.r, material.color.g, material.color.b, material.color.a);
        glUniform4f(mesh.texScaleOffset, material.mainTextureScale.x, material.mainTextureScale.y,
                    material.mainTextureOffset.x, material.mainTextureOffset.y);
        glUniform1i(mesh.lit, material.shader == ShaderKind::Lit ? 1 : 0);
        BindTexture(material.mainTexture);
        glBindVertexArray(g->vao);
        // The null pointer is an offset of 0 into the index buffer that the vertex array holds.
        glDrawElements(GL_TRIANGLES, g->indexCount, g->indexType, nullptr);
        ++stats.drawCalls;
        ++stats.meshDraws;
        stats.triangles += g->indexCount / 3;
    }

    // Uploads the whole list once and then issues one draw for each command with indices, in list
    // order, because blended results depend on that order. It changes culling, depth and scissor
    // state and sets the last two back at the end; DrawMesh turns culling on for itself.
    void DrawList(const engine::DrawList& l, bool depthTest) override {
        if (l.Empty()) return;
        glUseProgram(listProgram);
        SetMat4(list.viewProjection, l.viewProjection);
        glDisable(GL_CULL_FACE);
        if (depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        // Giving the buffer new storage at each call lets the driver keep the old contents for
        // draws still in flight instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.vertices.size() * sizeof(DrawVertex)),
                     l.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.indices.size() * sizeof(uint32_t)),
                     l.indices.data(), GL_STREAM_DRAW);
        for (const DrawCommand& c : l.commands) {
            if (c.indexCount == 0) continue;
            const Material* m = c.material.get();
            // Lists blend unless their material is opaque (Lit and Unlit draw unblended: copies, blits).
            ApplyBlend(m ? m->shader : ShaderKind::Transparent, depthTest);
            // ApplyBlend turns depth writes on for Lit and Unlit materials. They go off again
            // here, so a list can be hidden by the scene but leaves the depth buffer as it was.
            glDepthMask(GL_FALSE);
            const Color tint = m ? m->color : Color::white;
            glUniform4f(list.color, tint.r, tint.g, tint.b, tint.a);
            // The command's own texture comes first, then the material's, and BindTexture replaces
            // a missing one with white, leaving only the colours.
            BindTexture(c.texture ? c.texture : (m ? m->mainTexture : nullptr));
            if (c.clip) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(c.clipRect.x)), static_cast<GLint>(std::floor(c.clipRect.y)),
                          static_cast<GLsizei>(std::ceil(c.clipRect.width)), static_cast<GLsizei>(std::ceil(c.clipRect.height)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // GL wants the start as a byte offset: a firstIndex of 6 becomes 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(c.indexCount / 3);
        }
        // A scissor left on would cut later draws, and depth writes left off would spoil later
        // opaque ones.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

    // Fills out with w * h pixels, bottom row first as GL stores them, from a render texture or
    // from the screen buffer. The vector is sized and zeroed first, so each early return still
    // leaves a full block of transparent black.
    void ReadPixels(RenderTexture* target, int x, int y, int w, int h, std::vector<Color32>& out) override {
        out.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), Color32(0, 0, 0, 0));
        GLuint fbo = screenFbo;
        int tw = screenWidth, th = screenHeight;
        if (target) {
            // Only looks the target up. One that was never drawn into has no GPU storage and reads
            // as transparent black.
            auto it = targets.find(target->Id());
            if (it == targets.end()) return;
            fbo = it->second.fbo;
            tw = it->second.width;
            th = it->second.height;
        }
        // Only the part inside the target is read; the rest stays transparent black.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        // The end is exclusive: x = -2 and w = 10 on a wide enough target read columns 0 to 7.
        const int x1 = std::min(x + w, tw), y1 = std::min(y + h, th);
        if (x1 <= x0 || y1 <= y0) return;
        readBuffer.resize(static_cast<size_t>(x1 - x0) * (y1 - y0));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer.data());
        // Each row goes to its place in the requested block. With x = -2 the copy starts at column
        // 2 of the output row, and columns 0 and 1 keep their zeros.
        for (int row = y0; row < y1; ++row)
            std::memcpy(&out[static_cast<size_t>(row - y) * w + (x0 - x)],
                        &readBuffer[static_cast<size_t>(row - y0) * (x1 - x0)], static_cast<size_t>(x1 - x0) * 4);
    }

    // Frees the storage at once instead of waiting for Sweep. An id without storage is ignored, so
    // releasing twice does no harm.
    void ReleaseTarget(uint64_t id) override {
        auto it = targets.find(id);
        if (it == targets.end()) return;
        DeleteTarget(it->second);
        targets.erase(it);
    }

    void EndFrame() override {
        if (!headless) {
            // Framebuffer 0 is the window's back buffer. Both rectangles have the same size, so
            // the copy is pixel for pixel and the nearest filter changes nothing.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, screenWidth, screenHeight, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            SDL_GL_SwapWindow(window);
        }
        // Checking the caches on every 120th frame keeps the cost low; at 60 frames a second, a
        // deleted asset's GL objects last about two seconds more at most.
        if (++frame % 120 == 0) Sweep();
    }

private:
    // GL silently ignores writes to location -1, so a uniform the driver dropped needs no check
    // before it is set.
    struct MeshUniforms {
        GLint viewProjection = -1, model = -1, normalMatrix = -1, texScaleOffset = -1, color = -1, lit = -1,
              lightDirection = -1, lightColor = -1, ambient = -1;
    };
    struct ListUniforms {
        GLint viewProjection = -1, color = -1;
    };

    // Sets the whole depth and blend state for a shader kind, so a draw doesn't depend on what the
    // previous one left behind. Opaque kinds write depth; blended ones only test it, so that they
    // don't hide what is drawn behind them later.
    void ApplyBlend(ShaderKind kind, bool depthTest) {
        if (depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        // Less-or-equal lets a surface drawn again at the same depth pass the test.
        glDepthFunc(GL_LEQUAL);
        switch (kind) {
            case ShaderKind::Lit:
            case ShaderKind::Unlit:
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                break;
            case ShaderKind::Transparent:
                glEnable(GL_BLEND);
                // Colour is mixed by the source alpha, while alpha builds up as coverage: 0.5 over
                // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Using the colour factors for alpha too would
                // give 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                break;
            case ShaderKind::Additive:
                glEnable(GL_BLEND);
                // Adds the colour scaled by its alpha and keeps all of what is below, so it can
                // only brighten.
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                glDepthMask(GL_FALSE);
                break;
        }
    }

    // Returns the GPU copy of a mesh, uploading it on first use or after a version change, and
    // null for no mesh. The pointer refers into the cache: unordered_map keeps elements in place
    // when it grows, so it holds until Sweep or Close removes the entry.
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& m) {
        if (!m) return nullptr;
        // Indexing adds an empty entry for an unknown id; its vao of 0 then forces the upload,
        // whatever the version is.
        GpuMesh& g = meshes[m->Id()];
        if (g.version == m->Version() && g.vao) return &g;
        g.mesh = m;
        g.version = m->Version();
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        const auto& pos = m->Vertices();
        const auto& nrm = m->Normals();
        const auto& col = m->Colors();
        const auto& uv = m->Uvs();
        meshScratch.resize(pos.size());
        for (size_t i = 0; i < pos.size(); ++i) {
            MeshVertex& v = meshScratch[i];
            v.position[0] = pos[i].x;
            v.position[1] = pos[i].y;
            v.position[2] = pos[i].z;
            // Normals, colours and texture coordinates may be shorter than the positions or empty.
            // Missing entries become up, white and zero, so that each vertex is complete.
            const Vector3 n = i < nrm.size() ? nrm[i] : Vector3::up;
            v.normal[0] = n.x;
            v.normal[1] = n.y;
            v.normal[2] = n.z;
            const Color32 c = i < col.size() ? Color32(col[i]) : Color32(255, 255, 255, 255);
            v.color[0] = c.r;
            v.color[1] = c.g;
            v.color[2] = c.b;
            v.color[3] = c.a;
            const Vector2 t = i < uv.size() ? uv[i] : Vector2::zero;
            v.uv[0] = t.x;
            v.uv[1] = t.y;
        }
        // The vertex array must be bound first, because it records the index buffer and attribute
        // bindings that follow.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshScratch.size() * sizeof(MeshVertex)),
                     meshScratch.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const auto& idx = m->Indices();
        if (m->GetIndexFormat() == IndexFormat::UInt16) {
            // The mesh keeps 32-bit indices, so the 16-bit format needs a narrowed copy, which
            // takes half the GPU memory.
            indexScratch.resize(idx.size());
            for (size_t i = 0; i < idx.size(); ++i) indexScratch[i] = static_cast<uint16_t>(idx[i]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * 2), indexScratch.data(),
                         GL_STATIC_DRAW);
            g.indexType = GL_UNSIGNED_SHORT;
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
            g.indexType = GL_UNSIGNED_INT;
        }
        // Indices past the vertex list would read outside the buffer: such a mesh draws nothing.
        bool valid = true;
        for (uint32_t i : idx) valid &= i < pos.size();
        // A count of 0 makes DrawMesh skip the mesh. The version is already stored, so the check
        // and its warning don't repeat until the mesh changes.
        g.indexCount = valid ? static_cast<GLsizei>(idx.size()) : 0;
        if (!valid) Log::Warning("Mesh '{0}' has indices past its {1} vertices; not drawn", m->name, pos.size());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
        ++stats.meshUploads;
        return &g;
    }

    // Binds a texture, or the shared white one for none, uploading its pixels on first use or
    // after a version change. A changed texture keeps its GL name and gets new storage, so its
    // size may change as well.
    void BindTexture(const std::shared_ptr<Texture2D>& t) {
        const std::shared_ptr<Texture2D>& tex = t ? t : Texture2D::White();
        GpuTexture& g = textures[tex->Id()];
        if (!g.id || g.version != tex->Version()) {
            g.texture = tex;
            g.version = tex->Version();
            if (!g.id) glGenTextures(1, &g.id);
            glBindTexture(GL_TEXTURE_2D, g.id);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         tex->GetPixels32().data());
        } else {
            glBindTexture(GL_TEXTURE_2D, g.id);
        }
        // Filter and wrap modes are set at each bind because they are plain fields outside the
        // version check. The minifying filter has to be one without mipmaps: only level 0 is
        // uploaded, and GL's default filter would treat the texture as incomplete.
        const GLint filter = tex->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = tex->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    // Finds or makes the storage of a render texture. A new version reallocates it at the current
    // size under the same framebuffer name, which discards the earlier picture.
    GpuTarget& TargetFor(const std::shared_ptr<RenderTexture>& rt) {
        GpuTarget& t = targets[rt->Id()];
        if (!t.fbo || t.version != rt->Version()) {
            t.target = rt;
            t.version = rt->Version();
            t.width = rt->Width();
            t.height = rt->Height();
            MakeTargetStorage(t.fbo, t.color, t.depth, t.width, t.height, rt->DepthBits());
        }
        return t;
    }

    static void DeleteTarget(const GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }

    // Frees the GL objects of assets that no longer exist. The weak pointers are the only link to
    // them, so an asset still held anywhere keeps its copy, even if it isn't drawn.
    void Sweep() {
        std::erase_if(meshes, [](auto& e) {
            if (!e.second.mesh.expired()) return false;
            glDeleteVertexArrays(1, &e.second.vao);
            glDeleteBuffers(1, &e.second.vbo);
            glDeleteBuffers(1, &e.second.ibo);
            return true;
        });
        std::erase_if(textures, [](auto& e) {
            if (!e.second.texture.expired()) return false;
            glDeleteTextures(1, &e.second.id);
            return true;
        });
        std::erase_if(targets, [](auto& e) {
            if (!e.second.target.expired()) return false;
            DeleteTarget(e.second);
            return true;
        });
    }

    // GL objects are deleted while the context still exists, then the context, then its window.
    // Handles are set to null as they go, so a second call does nothing, and a device whose Open
    // failed halfway can be closed as well.
    void Close() {
        if (context) {
            for (auto& [id, g] : meshes) {
                glDeleteVertexArrays(1, &g.vao);
                glDeleteBuffers(1, &g.vbo);
                glDeleteBuffers(1, &g.ibo);
            }
            for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
            for (auto& [id, t] : targets) DeleteTarget(t);
            if (screenFbo) {
                glDeleteFramebuffers(1, &screenFbo);
                glDeleteRenderbuffers(1, &screenColor);
                glDeleteRenderbuffers(1, &screenDepth);
            }
            if (dynamicVao) glDeleteVertexArrays(1, &dynamicVao);
            if (dynamicVbo) glDeleteBuffers(1, &dynamicVbo);
            if (dynamicIbo) glDeleteBuffers(1, &dynamicIbo);
            if (meshProgram) glDeleteProgram(meshProgram);
            if (listProgram) glDeleteProgram(listProgram);
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        // The entries hold names that died with the context, so the caches are emptied too.
        meshes.clear();
        textures.clear();
        targets.clear();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        // SDL's video subsystem and the GL driver stay up until the process ends (see Open).
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    std::string renderer;
    GLuint meshProgram = 0, listProgram = 0;
    MeshUniforms mesh;
    ListUniforms list;
    ViewConstants view;
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    GLuint screenFbo = 0, screenColor = 0, screenDepth = 0;
    // Size of the screen buffer in pixels, from the settings at first and then from the window's
    // drawable area.
    int screenWidth = 1, screenHeight = 1;
    int targetWidth = 1, targetHeight = 1;
    uint64_t frame = 0;
    // The three caches are keyed by asset id rather than address, since a new asset can reuse a
    // deleted one's address.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuTarget> targets;
    // Work buffers kept between calls so that their capacity is reused; their contents mean
    // nothing once the call that filled them ends.
    std::vector<MeshVertex> meshScratch;
    std::vector<uint16_t> indexScratch;
    std::vector<Color32> readBuffer;
};

}  // namespace

// The device comes back unopened: Open must return true before any drawing call, as there is no GL
// context until then.
std::unique_ptr<RenderDevice> MakeGlDevice() { return std::make_unique<GlDevice>(); }

}  // namespace engine
