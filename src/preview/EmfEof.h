#pragma once

// The closing record of an enhanced metafile, allocated with malloc as libuemf's
// records are (libuemf's own constructor returns none without a palette).
char* emfEofRecord();
