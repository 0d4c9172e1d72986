// An error library that lacks the display export, to stand in for a broken installation.
extern "C" int ZulErrorVersion()
{
    return 1;
}
