#pragma once

// The keying thread sleeps most of the time and spins only the last stretch
// before each edge; being preempted during that stretch is what makes an
// element late. Asks for real-time scheduling for the calling thread where
// the system grants it, else for the highest ordinary priority; refused, the
// thread runs as it is.
void raiseCurrentThreadPriority();
