#include "voxel/jobs/quarrix/ShapeDestructorJobs.h"

#include <algorithm>
#include <cmath>

namespace Quarrix {

using engine::Vector3;
using engine::Vector3Int;

namespace {

/// Cell range [first, last] of one axis covering the interval [lo, hi], one cell wider on each side, inside
/// [0, size - 1]. An interval that is not a number covers the whole axis (the shape test then decides).
void AxisRange(double lo, double hi, int size, int& first, int& last) {
    if (std::isnan(lo) || std::isnan(hi)) {
        first = 0;
        last = size - 1;
        return;
    }
    const double f = std::clamp(std::floor(lo) - 1.0, 0.0, static_cast<double>(size));
    const double l = std::clamp(std::ceil(hi) + 1.0, -1.0, static_cast<double>(size - 1));
    first = static_cast<int>(f);
    last = static_cast<int>(l);
}

template <class Job>
void ListBox(const Job& job, const Vector3& lo, const Vector3& hi) {
    const Vector3Int s = job.indexLength;
    if (s.x <= 0 || s.y <= 0 || s.z <= 0) return;
    int x0, x1, y0, y1, z0, z1;
    AxisRange(lo.x, hi.x, s.x, x0, x1);
    AxisRange(lo.y, hi.y, s.y, y0, y1);
    AxisRange(lo.z, hi.z, s.z, z0, z1);
    for (int z = z0; z <= z1; ++z)
        for (int y = y0; y <= y1; ++y) {
            const int row = (y + z * s.y) * s.x;
            for (int x = x0; x <= x1; ++x)
                if (job.Contains(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z))))
                    job.outputIndex->push_back(row + x);
        }
}

Vector3 Splat(double v) { return Vector3(static_cast<float>(v), static_cast<float>(v), static_cast<float>(v)); }

/// Half width of the box around a centre for a squared radius, in double so huge ranges do not overflow.
double RadiusOf(float radiusSqr) { return std::sqrt(std::max(0.0, static_cast<double>(radiusSqr))); }

/// Lists the cells of `job` in the box from min(a, b) − half to max(a, b) + half (none of it a number: the grid).
template <class Job>
void ListAround(const Job& job, const Vector3& a, const Vector3& b, double half, bool notANumber) {
    Vector3 lo, hi;
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = static_cast<float>(std::min(a[axis], b[axis]) - half);
        hi[axis] = static_cast<float>(std::max(a[axis], b[axis]) + half);
    }
    if (notANumber) lo = hi = Splat(NAN);
    ListBox(job, lo, hi);
}

}  // namespace

bool SphereDestructorJob::Contains(const Vector3& p) const {
    const float dx = p.x - targetPoint.x;
    const float dy = p.y - targetPoint.y;
    const float dz = p.z - targetPoint.z;
    return dx * dx + dy * dy + dz * dz <= getRadiusSqr;
}

void SphereDestructorJob::Execute() const {
    ListAround(*this, targetPoint, targetPoint, RadiusOf(getRadiusSqr), std::isnan(getRadiusSqr));
}

bool CubeDestructorJob::Contains(const Vector3& p) const {
    return std::fabs(p.x - targetPoint.x) <= cubeHalfExtend && std::fabs(p.y - targetPoint.y) <= cubeHalfExtend &&
           std::fabs(p.z - targetPoint.z) <= cubeHalfExtend;
}

void CubeDestructorJob::Execute() const {
    ListAround(*this, targetPoint, targetPoint, std::max(0.0, static_cast<double>(cubeHalfExtend)),
               std::isnan(cubeHalfExtend));
}

bool LineDestructorJob::Contains(const Vector3& p) const {
    const Vector3 se = endPoint - startPoint;
    const float lengthSqr = Vector3::Dot(se, se);
    float t = 1;
    if (lengthSqr > 0) t = std::clamp(Vector3::Dot(p - startPoint, se) / lengthSqr, 0.0f, 1.0f);
    const Vector3 q = startPoint + se * t;
    const Vector3 d = p - q;
    return Vector3::Dot(d, d) <= radiusSqr;
}

void LineDestructorJob::Execute() const {
    ListAround(*this, startPoint, endPoint, RadiusOf(radiusSqr), std::isnan(radiusSqr));
}

}  // namespace Quarrix
