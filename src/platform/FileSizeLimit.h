#pragma once

// Beyond the process's file size limit a write raises SIGXFSZ, which ends the
// program before it can say a word and with the QSOs not yet written. With
// the signal ignored the write fails instead, and is reported like a full
// disk. Called once at start.
void letWritesFailAtTheFileSizeLimit();
