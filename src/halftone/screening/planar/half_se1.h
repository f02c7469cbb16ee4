// Channel halftoners of the planar halftoner: serpentine error diffusion of one 16-bit ink line
// with one, two or three droplet levels, each level with its own error row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int kPlanarMaxLevels = 32;
inline constexpr int kPerturbationTables = 9;
inline constexpr size_t kPerturbationEntries = 65536;

// One channel's work for one line; the halftoner calls Done when the line is finished.
class CPlanarLineRequest {
public:
    virtual void Done(bool ok) = 0;
    virtual ~CPlanarLineRequest() = default;

    const uint16_t* input = nullptr;  // padded width values
    uint8_t* output = nullptr;        // not read: the halftoner writes its own output line
    unsigned result = 1;
};

// The nine perturbation tables, shared read-only by all channels of one planar halftoner.
struct PerturbationTables {
    std::vector<int16_t> block;  // kPerturbationTables x kPerturbationEntries
    std::array<const int16_t*, kPerturbationTables> table{};
};
// Builds P0..P8: Pk[v] = sk x round(min(v, 1024) x fk) x mult(v), zero at 0 and from 65515.
std::unique_ptr<PerturbationTables> InitRandomArray16();

// The random index table: 65536 values 0..8 from a private generator seeded with 1, so every
// channel and every job draws the same table and no process-wide generator state is touched.
const std::vector<int8_t>& PlanarRandomIndexTable();

class cHalfSE1 {
public:
    cHalfSE1();
    virtual ~cHalfSE1();
    virtual int OpenJob() { return 1; }
    virtual void CloseJob();
    virtual void OpenPage() {}
    virtual void ClosePage();
    virtual unsigned Process(CPlanarLineRequest& request);

    // Set before OpenJob.
    int width = 0;
    int height = 0;
    int levelCount = 1;
    std::array<const uint16_t*, kPlanarMaxLevels> levelTables{};
    std::array<const int16_t*, kPerturbationTables> perturbation{};
    std::array<uint16_t, kPlanarMaxLevels> levelCodes{};
    int bitsSetting = 4;
    uint8_t* outputLine = nullptr;

    int LineLength() const { return m_lineLength; }
    int PaddedWidth() const { return m_paddedWidth; }
    uint16_t RandomPosition() const { return m_position; }
    int Direction() const { return m_direction; }

protected:
    // Sizes the line for `levels` and the output packing and allocates the buffers: 1 or 0.
    int OpenLevels(int levels);
    template <int L, int Bits>
    void Line(const uint16_t* input);
    unsigned RunLine(CPlanarLineRequest& request);

    int m_levels = 0;
    int m_outputBits = 4;
    int m_lineLength = 0;
    int m_paddedWidth = 0;
    std::vector<int32_t> m_error;  // m_levels rows of W + 2 cells
    std::vector<int8_t> m_random;
    std::unique_ptr<uint8_t[]> m_ownedOutput;
    int m_direction = 0;
    uint16_t m_position = 0;
};

class cHalfSE1_1 : public cHalfSE1 {
public:
    int OpenJob() override { return OpenLevels(1); }
    unsigned Process(CPlanarLineRequest& request) override { return RunLine(request); }
};
class cHalfSE1_2 : public cHalfSE1 {
public:
    int OpenJob() override { return OpenLevels(2); }
    unsigned Process(CPlanarLineRequest& request) override { return RunLine(request); }
};
class cHalfSE1_3 : public cHalfSE1 {
public:
    int OpenJob() override { return OpenLevels(3); }
    unsigned Process(CPlanarLineRequest& request) override { return RunLine(request); }
};

std::unique_ptr<cHalfSE1> New_cHalfSE1_1();
std::unique_ptr<cHalfSE1> New_cHalfSE1_2();
std::unique_ptr<cHalfSE1> New_cHalfSE1_3();
