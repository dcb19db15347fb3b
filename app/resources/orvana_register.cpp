#include <QResource>

extern "C" const unsigned char ze_orvana_rcc[];

namespace {
// Registers the collection before main runs, so fonts and pictures are there
// for the first widget; every executable links this object directly.
struct OrvanaRegistrar
{
    OrvanaRegistrar() { QResource::registerResource(ze_orvana_rcc); }
};
const OrvanaRegistrar s_registrar;
}
