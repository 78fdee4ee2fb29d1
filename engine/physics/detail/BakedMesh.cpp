/*
 * Turns mesh vertices into read-only collision data, either a convex hull or a triangle mesh with
 * its search tree. Build checks the vertices, then passes a fresh BakedMesh to BuildHull or
 * BuildTriangles, which fill it as they go and return false with a reason in error. A half-filled
 * result never leaves Build, which returns nullptr instead. The convex path ignores the indices.
 */
#include "engine/physics/detail/BakedMesh.h"

#include <cmath>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

namespace {

// Needs at least one point. Starting from the first point with zero size keeps the origin out of
// the box unless the points reach it.
Bounds BoundsOf(const std::vector<Vector3>& points) {
    Bounds b(points.front(), Vector3::zero);
    for (const Vector3& p : points) b.Encapsulate(p);
    return b;
}

bool BuildHull(BakedMesh& out, const std::vector<Vector3>& vertices, std::string& error) {
    std::vector<float> coords;
    coords.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        coords.push_back(v.x);
        coords.push_back(v.y);
        coords.push_back(v.z);
    }
    btConvexHullComputer hull;
    hull.compute(coords.data(), 3 * static_cast<int>(sizeof(float)), static_cast<int>(vertices.size()), 0, 0);
    if (hull.vertices.size() < 4 || hull.faces.size() < 4) {
        error = "the vertices are flat or too few for a convex hull";
        return false;
    }
    // Copied in the hull's own order, so the vertex numbers read from its edges below also index
    // hullPoints.
    for (int i = 0; i < hull.vertices.size(); ++i) out.hullPoints.push_back(FromBt(hull.vertices[i]));

    Vector3 mean;
    for (const Vector3& p : out.hullPoints) mean += p;
    mean /= static_cast<float>(out.hullPoints.size());

    // Volume and centroid from tetrahedra (mean, face fan).
    double volume = 0;
    Vector3 weighted;
    for (int f = 0; f < hull.faces.size(); ++f) {
        // Face f owns faceIndices from faceStart[f] up to faceStart[f + 1]; a face skipped below
        // for having under three corners still keeps its range.
        out.faceStart.push_back(static_cast<int>(out.faceIndices.size()));
        const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = start;
        size_t first = out.faceIndices.size();
        do {
            out.faceIndices.push_back(e->getSourceVertex());
            e = e->getNextEdgeOfFace();
        } while (e != start && out.faceIndices.size() - first < 4096);
        size_t count = out.faceIndices.size() - first;
        if (count < 3) continue;
        // Orient the face outward: its normal must point away from the hull's inside.
        const Vector3& a = out.hullPoints[static_cast<size_t>(out.faceIndices[first])];
        // Summing the cross products of the whole fan gives a usable normal even when some of its
        // triangles are slivers.
        Vector3 n;
        for (size_t k = 1; k + 1 < count; ++k) {
            const Vector3& b = out.hullPoints[static_cast<size_t>(out.faceIndices[first + k])];
            const Vector3& c = out.hullPoints[static_cast<size_t>(out.faceIndices[first + k + 1])];
            n += Vector3::Cross(b - a, c - a);
        }
        if (Vector3::Dot(n, a - mean) < 0) std::reverse(out.faceIndices.begin() + static_cast<long>(first), out.faceIndices.end());
        for (size_t k = 1; k + 1 < count; ++k) {
            const Vector3& p0 = out.hullPoints[static_cast<size_t>(out.faceIndices[first])];
            const Vector3& p1 = out.hullPoints[static_cast<size_t>(out.faceIndices[first + k])];
            const Vector3& p2 = out.hullPoints[static_cast<size_t>(out.faceIndices[first + k + 1])];
            // Signed volume of the tetrahedron from mean to this triangle, positive for outward
            // winding; the faces must therefore be oriented first.
            double v = Vector3::Dot(p0 - mean, Vector3::Cross(p1 - mean, p2 - mean)) / 6.0;
            volume += v;
            // A tetrahedron's centroid is the average of its four corners, weighted here by its
            // volume; dividing by the total volume below gives the hull's centroid.
            weighted += (mean + p0 + p1 + p2) * static_cast<float>(v / 4.0);
        }
    }
    // Closing entry, so the last face's range has an end too.
    out.faceStart.push_back(static_cast<int>(out.faceIndices.size()));
    // Written as a negated test so that a NaN volume is refused as well.
    if (!(volume > 1e-12)) {
        error = "the convex hull has no volume";
        return false;
    }
    out.volume = static_cast<float>(volume);
    out.centroid = weighted / static_cast<float>(volume);
    out.bounds = BoundsOf(out.hullPoints);
    return true;
}

bool BuildTriangles(BakedMesh& out, const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                    std::string& error) {
    for (const Vector3& v : vertices) {
        out.vertices.push_back(v.x);
        out.vertices.push_back(v.y);
        out.vertices.push_back(v.z);
    }
    const size_t n = vertices.size();
    // Leftover indices that do not make a full triangle are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) {
            error = "a triangle index is past the vertex count";
            return false;
        }
        Vector3 c = Vector3::Cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
        // The cross product's length is twice the area; the negated test also drops triangles
        // whose result is NaN.
        if (!(c.SqrMagnitude() > 1e-20f)) continue;  // zero area: nothing to hit
        out.indices.push_back(static_cast<int>(i0));
        out.indices.push_back(static_cast<int>(i1));
        out.indices.push_back(static_cast<int>(i2));
    }
    if (out.indices.empty()) {
        error = "the mesh has no triangles with an area";
        return false;
    }
    out.bounds = BoundsOf(vertices);
    Vector3 size = out.bounds.Size();
    // The box's volume stands in for the mesh's, with each side at least 0.001: a flat 10 by 10
    // plane gets 10 * 0.001 * 10 = 0.1.
    out.volume = std::max(size.x, 1e-3f) * std::max(size.y, 1e-3f) * std::max(size.z, 1e-3f);
    out.centroid = out.bounds.center;
    // Bullet keeps pointers into out.indices and out.vertices rather than copies, so neither
    // vector may change or reallocate from here on, and array must outlive bvh.
    out.array = std::make_unique<btTriangleIndexVertexArray>(
        out.TriangleCount(), out.indices.data(), 3 * static_cast<int>(sizeof(int)), static_cast<int>(n),
        out.vertices.data(), 3 * static_cast<int>(sizeof(float)));
    out.bvh = std::make_unique<btBvhTriangleMeshShape>(out.array.get(), true, true);
    return true;
}

}  // namespace

std::shared_ptr<const BakedMesh> BakedMesh::Build(const std::vector<Vector3>& vertices,
                                                  const std::vector<uint32_t>& indices, bool convex,
                                                  std::string& error) {
    if (vertices.empty()) {
        error = "the mesh has no vertices";
        return nullptr;
    }
    // Checked before either builder runs, since one NaN or infinite coordinate would spoil the
    // bounds and the hull.
    for (const Vector3& v : vertices)
        if (!IsFinite(v)) {
            error = "the mesh has a non-finite vertex";
            return nullptr;
        }
    auto out = std::make_shared<BakedMesh>();
    out->convex = convex;
    bool ok = convex ? BuildHull(*out, vertices, error) : BuildTriangles(*out, vertices, indices, error);
    if (!ok) return nullptr;
    return out;
}

}  // namespace engine::detail
