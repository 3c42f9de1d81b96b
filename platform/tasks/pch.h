#pragma once
// Precompiled for the tasks layer and every layer that includes Asio: Asio is slow to compile.
#include <boost/asio.hpp>
