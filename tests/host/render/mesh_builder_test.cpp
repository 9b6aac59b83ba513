// Every generated shape must face outward: a wrong winding or normal makes faces vanish under
// back-face culling or light from inside.
#include "host/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using host::Mesh;
using host::MeshBuilder;
using host::Vec3;

struct ShapeCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  std::string name;
  std::function<void(MeshBuilder&)> make;
  // Given in the shape's own coordinates, before the builder's placement; the test moves it along
  // with the mesh.
  Vec3 inside;  // a point every face looks away from (closed convex shapes)
  size_t triangles;
};

class ClosedShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ClosedShapeTest, FacesWindCounterClockwiseFromOutsideWithOutwardNormals) {
  MeshBuilder b;
  // A turned and shifted placement makes the test cover the transform of normals as well as of
  // positions.
  b.Place({3, -1, 2}, host::Quat::Euler(20, 40, 10));
  GetParam().make(b);
  Mesh m = b.Build();
  Vec3 inside = Vec3{3, -1, 2} + host::Quat::Euler(20, 40, 10) * GetParam().inside;
  ASSERT_EQ(m.triangleCount(), GetParam().triangles);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 a = m.positions[m.indices[t]], bb = m.positions[m.indices[t + 1]],
         c = m.positions[m.indices[t + 2]];
    Vec3 centre = (a + bb + c) / 3.0f;
    // Left-handed axes: the counter-clockwise side is along -(b - a) x (c - a).
    Vec3 front = host::Normalized(-host::Cross(bb - a, c - a));
    // Only the triangle's first vertex is checked. The tolerance of 1e-3 allows about 2.5 degrees,
    // so that vertex must carry the flat face normal; one smoothed across neighbouring faces would
    // fail on the coarse sphere.
    Vec3 n = m.normals[m.indices[t]];
    EXPECT_GT(host::Dot(front, centre - inside), 0) << "triangle " << t / 3;
    EXPECT_NEAR(host::Dot(front, n), 1, 1e-3) << "triangle " << t / 3;
  }
}

// The triangle counts are written as sums of parts. The rounded box has 6 faces and 12 edge strips
// of 2 triangles each and 8 corners of 1, 44 in all. The cylinder has 2 per side and 1 in each cap
// for 8 segments, 32. The sphere has two pole fans of 8 and 4 bands of 8 quads, 16 + 64 = 80.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedShapeTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [](MeshBuilder& b) {
                    b.Box({2, 1, 3});
                  },
                  {},
                  12},
        ShapeCase{"RoundedBox",
                  [](MeshBuilder& b) {
                    b.RoundedBox({2, 1, 3}, 0.2f);
                  },
                  {},
                  6 * 2 + 12 * 2 + 8},
        ShapeCase{"Cylinder", [](MeshBuilder& b) { b.Cylinder(1, 2, 8); }, {}, 8 * 4},
        ShapeCase{"Cone", [](MeshBuilder& b) { b.Cone(1, 0, 2, 6); }, {0, 0.5f, 0}, 6 * 2},
        ShapeCase{"Sphere", [](MeshBuilder& b) { b.Sphere(1, 6, 8); }, {}, 8 * 2 + 8 * 4 * 2}),
    [](const auto& info) { return info.param.name; });

TEST(MeshBuilderTest, HeightFieldFollowsItsFunctionAndFacesUp) {
  MeshBuilder b;
  b.HeightField(
      {-10, -10}, {20, 20}, 4, 4, [](float x, float z) { return 0.1f * x + 0.2f * z; },
      [](Vec3, float) { return host::Colour::White(); });
  Mesh m = b.Build();
  // 4 x 4 cells of two triangles each.
  EXPECT_EQ(m.triangleCount(), 32u);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    EXPECT_NEAR(m.positions[i].y, 0.1f * m.positions[i].x + 0.2f * m.positions[i].z, 1e-4);
    // The plane's slopes of 0.1 and 0.2 give a normal with y = 1 / sqrt(1.05), about 0.976.
    EXPECT_GT(m.normals[i].y, 0.9f);
  }
}

TEST(MeshBuilderTest, RibbonKeepsItsWidthRoundACorner) {
  MeshBuilder b;
  b.Ribbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 4);
  Mesh m = b.Build();
  // Two legs, two triangles each.
  EXPECT_EQ(m.triangleCount(), 4u);
  host::Bounds bounds = m.LocalBounds();
  // Half the width of 4 lies on either side of the line, so the outer corner belongs at (-2, 12).
  // A corner pushed out too far would break this bound or the next.
  EXPECT_NEAR(bounds.min.x, -2, 1e-4);  // the start is cut square to the first leg
  EXPECT_NEAR(bounds.max.z, 12, 1e-4);  // and the end to the last
  for (Vec3 n : m.normals) EXPECT_NEAR(n.y, 1, 1e-5);
}

TEST(MeshBuilderTest, ArchStandsOnTheGroundUpToItsHeight) {
  MeshBuilder b;
  b.Arch(10, 7, 1, 8);
  host::Bounds bounds = b.Build().LocalBounds();
  EXPECT_NEAR(bounds.min.y, 0, 1e-4);
  EXPECT_NEAR(bounds.max.y, 7, 1e-3);
  // The width of 10 is measured over the outside of the arch, not across its opening.
  EXPECT_NEAR(bounds.max.x - bounds.min.x, 10, 1e-3);
}

TEST(MeshBuilderTest, AppendTintsAndPlacesAnotherMesh) {
  MeshBuilder part;
  part.Paint({0.5f, 1, 1});
  part.Box({1, 1, 1});
  Mesh box = part.Build();
  MeshBuilder whole;
  whole.Place({10, 0, 0}, host::Quat::Identity(), {2, 2, 2});
  whole.Paint({1, 0.5f, 1});
  whole.Append(box);
  Mesh m = whole.Build();
  EXPECT_EQ(m.triangleCount(), 12u);
  // The unit box reaches 0.5 from its middle; scaled by 2 and moved by 10, it starts at 10 - 1 =
  // 9.
  EXPECT_NEAR(m.LocalBounds().min.x, 9, 1e-5);
  // The two paints multiply. Had the outer paint replaced the part's, red would be 1; had it been
  // ignored, green would be 1.
  EXPECT_FLOAT_EQ(m.colours[0].r, 0.5f);
  EXPECT_FLOAT_EQ(m.colours[0].g, 0.5f);
}

}  // namespace
