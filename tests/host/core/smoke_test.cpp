/*
 * An empty test that passes once the fixture header compiles.
 */
#include "host_fixture.h"
TEST(Smoke, Builds) {}
