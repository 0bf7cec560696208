/*
 * Creates the one shared notice object on first use.
 */
#include "PairDeletionNotice.h"

PairDeletionNotice& PairDeletionNotice::instance()
{
    static PairDeletionNotice notice;
    return notice;
}
