#include "RigServer.h"

// Out of line so the class and its signals are compiled in one place.
RigServer::~RigServer() = default;
