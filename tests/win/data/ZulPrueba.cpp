// A companion library for the library-loading tests.
extern "C" int ZulPruebaRespuesta()
{
    return 42;
}
