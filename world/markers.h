#pragma once

#include "host/engine.h"

// Components that the open world's objects carry without any behaviour of their own.
class PPB : public host::Behaviour {};
class cylinder_anzahl : public host::Behaviour {};
class enable_disable : public host::Behaviour {};
class unvissible_this : public host::Behaviour {};
