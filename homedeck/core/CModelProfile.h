// The model profile, derived once at start-up from the registry: model class, voice
// recognition, phone link, navigation executable and navigation manual, plus the marker file
// "\2DM" or "\3DM" in the root folder for the programs that read it.
#pragma once

class CGlobal;
struct ModelLine;

class CModelProfile {
public:
    explicit CModelProfile(CGlobal& global) : m_global(global) {}

    // 1 when the model key opened (with or without a name in it), 0 when it did not.
    int Run();

private:
    void DetectPhoneLink();
    void ApplyModelName(const char* modelName);
    static void CreateMarkerFile(const char* path);

    CGlobal& m_global;
};
