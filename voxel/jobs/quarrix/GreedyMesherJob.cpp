/*
 * Builds the surface of a voxel grid out of merged rectangles. For each axis it visits the planes
 * between cell layers, marks in the mask where solid meets empty, then merges equal marks and
 * emits each rectangle as four vertices and two triangles. The mask is filled anew for each plane
 * and is empty again after the merge. Lists and vertex numbering restart together on each run, so
 * the triangle indices refer to this job's own vertices.
 */
#include "voxel/jobs/quarrix/GreedyMesherJob.h"

namespace Quarrix {

using Data::Voxel;
using engine::Vector3;

namespace {

constexpr bool SameFace(const Voxel& a, const Voxel& b) { return a.Equals(b); }

}  // namespace

engine::Color GreedyMesherJob::PaletteColor(const Data::Palette* palette, uint8_t index) {
    if (!palette || index >= palette->size()) return engine::Color::white;
    return (*palette)[index];
}

void GreedyMesherJob::Execute() {
    output->Clear();
    vertIndex = 0;
    const int S[3] = {inputSize.x, inputSize.y, inputSize.z};
    if (S[0] <= 0 || S[1] <= 0 || S[2] <= 0) return;
    // Index steps for one cell along x, y and z. A 4×3×2 grid has steps 1, 4 and 12, so cell (1,
    // 2, 1) is at 1 + 8 + 12 = 21.
    const int stride[3] = {1, S[0], S[0] * S[1]};
    const Voxel* cells = inputVoxels->data();
    Voxel* m = mask->data();
    const Data::Palette* palette = inputPalette.get();
    const float s = inputTargetSize;

    for (int d = startD; d < endD; ++d) {
        // Taking u and v in cyclic order (for y they are z and x) keeps u × v pointing towards +d,
        // which the triangle order below relies on.
        const int u = (d + 1) % 3;
        const int v = (d + 2) % 3;
        const int su = S[u];
        const int sv = S[v];
        Vector3 axis = Vector3::zero;
        axis[d] = 1;

        // Runs from -1 to the last layer so that the outer sides of the grid get faces too: 4
        // layers give 5 planes. The missing neighbour at either end counts as empty.
        for (int p = -1; p < S[d]; ++p) {
            // Face mask of the plane between layer p and layer p + 1.
            const bool hasA = p >= 0;
            const bool hasB = p + 1 < S[d];
            int n = 0;
            for (int j = 0; j < sv; ++j) {
                for (int i = 0; i < su; ++i, ++n) {
                    const int base = i * stride[u] + j * stride[v];
                    const Voxel* a = hasA ? &cells[base + p * stride[d]] : nullptr;
                    const Voxel* b = hasB ? &cells[base + (p + 1) * stride[d]] : nullptr;
                    const bool solidA = a && a->active != 0;
                    const bool solidB = b && b->active != 0;
                    // Between two solid or two empty cells there is no surface.
                    if (solidA == solidB) {
                        m[n] = Voxel::emptyVoxel;
                    } else if (solidA) {
                        m[n] = Voxel{};
                        m[n].color = a->color;
                        // The normal field serves as a facing mark here: 2 for a face towards +d,
                        // 1 for one towards -d. It selects the winding and the normal when the
                        // quad is emitted.
                        m[n].normal = 2;
                    } else {
                        m[n] = Voxel{};
                        m[n].color = b->color;
                        m[n].normal = 1;
                    }
                }
            }

            // Greedy merge of the plane into rectangles.
            const int q = p + 1;
            n = 0;
            for (int j = 0; j < sv; ++j) {
                for (int i = 0; i < su;) {
                    const Voxel cell = m[n];
                    if (cell.IsZero()) {
                        ++i;
                        ++n;
                        continue;
                    }
                    // Widens along u first, then adds rows only while all w cells of the row
                    // match. If row 0 matches over 3 cells and row 1 over only 2 of them, the
                    // rectangle is 3 by 1 and row 1 is merged when the scan reaches it.
                    int w = 1;
                    while (i + w < su && SameFace(m[n + w], cell)) ++w;
                    int h = 1;
                    for (; j + h < sv; ++h) {
                        bool rowMatches = true;
                        for (int k = 0; k < w; ++k)
                            if (!SameFace(m[n + k + h * su], cell)) {
                                rowMatches = false;
                                break;
                            }
                        if (!rowMatches) break;
                    }

                    Vector3 corner = Vector3::zero;
                    corner[d] = static_cast<float>(q);
                    corner[u] = static_cast<float>(i);
                    corner[v] = static_cast<float>(j);
                    // Cell centres lie on whole coordinates, so cell 0 spans -0.5 to 0.5 and the
                    // first plane (q = 0) lies at -0.5; with an edge length of 2 it ends up at -1.
                    const Vector3 bottomLeft = corner - Vector3(0.5f, 0.5f, 0.5f);
                    Vector3 du = Vector3::zero;
                    du[u] = static_cast<float>(w);
                    Vector3 dv = Vector3::zero;
                    dv[v] = static_cast<float>(h);
                    const Vector3 topLeft = bottomLeft + du;
                    const Vector3 topRight = bottomLeft + du + dv;
                    const Vector3 bottomRight = bottomLeft + dv;

                    // Emit the quad; nSign is -1 for a face towards +d, +1 for one towards -d.
                    const int nSign = cell.normal == 2 ? -1 : cell.normal;
                    // From V the corners are 0 the origin, 1 along v, 2 along u and 3 opposite.
                    // Towards +d the triangles are (0, 3, 1) and (3, 0, 2), towards -d (0, 1, 3)
                    // and (3, 2, 0), so the winding turns with the facing.
                    const uint32_t V = static_cast<uint32_t>(vertIndex);
                    output->triangles.push_back(V);
                    output->triangles.push_back(static_cast<uint32_t>(vertIndex - nSign + 2));
                    output->triangles.push_back(static_cast<uint32_t>(vertIndex + nSign + 2));
                    output->triangles.push_back(V + 3);
                    output->triangles.push_back(static_cast<uint32_t>(vertIndex + nSign + 1));
                    output->triangles.push_back(static_cast<uint32_t>(vertIndex - nSign + 1));
                    output->vertices.push_back(bottomLeft * s);
                    output->vertices.push_back(bottomRight * s);
                    output->vertices.push_back(topLeft * s);
                    output->vertices.push_back(topRight * s);
                    vertIndex += 4;
                    const engine::Color c = PaletteColor(palette, cell.color);
                    const Vector3 normal = axis * static_cast<float>(-nSign);
                    for (int k = 0; k < 4; ++k) {
                        output->colors.push_back(c);
                        output->normals.push_back(normal);
                    }

                    // Clears the covered marks, or the later rows of this rectangle would be
                    // emitted a second time.
                    for (int l = 0; l < h; ++l)
                        for (int k = 0; k < w; ++k) m[n + k + l * su] = Voxel::emptyVoxel;
                    i += w;
                    n += w;
                }
            }
        }
    }
}

}  // namespace Quarrix
