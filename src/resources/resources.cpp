#include "resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitScribQrc()
{
    Q_INIT_RESOURCE(scrib);
}

void InitScribResources()
{
    InitScribQrc();
}
