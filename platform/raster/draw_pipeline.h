// The drawing pipeline without the device around it: primitive assembly over the vertex stage,
// clipping and set-up, queued into the frame's tiles. It works on raw 16-bit buffers, so it can
// be driven (and tested) without surfaces; the DeviceRasterizer feeds it from a device's state.
// Draws are recorded (their vertices copied) and their geometry done on the workers while the next
// draws are recorded: small ones in jobs of consecutive draws, larger ones in jobs of chunks of
// their own. Only the largest, too large to copy, are spread over the workers at once.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/raster/clipping.h"
#include "platform/raster/frame_queue.h"
#include "platform/raster/lighting.h"
#include "platform/raster/texturing.h"
#include "platform/raster/vertex_processing.h"

namespace raster {

// Everything a draw reads besides its vertices.
struct DrawInputs {
  const DeviceState* state = nullptr;
  DeviceSettings settings;
  D3DVIEWPORT2 viewport;
  Lighting lighting;                               // used by lit formats
  std::shared_ptr<const TextureCopy> textures[2];  // stages 0 and 1; null = none
};

class DrawPipeline {
 public:
  explicit DrawPipeline(unsigned threads);  // 0 = one per hardware thread
  ~DrawPipeline();                          // waits for the geometry in progress (nothing more is drawn)
  DrawPipeline(const DrawPipeline&) = delete;
  DrawPipeline& operator=(const DrawPipeline&) = delete;

  // The buffers drawn into; changing them finishes the work queued for the old ones.
  void SetTargets(const RenderTargets& targets);
  // Queues a draw; everything it reads is taken (copied) before it returns. stride: bytes per
  // vertex of fvf. Indices (may be null) select vertices; an index at or beyond vertexCount drops
  // its primitive. D3DERR_INVALIDPRIMITIVETYPE for a type not drawn, D3DERR_INVALIDVERTEXTYPE for
  // a zero stride.
  HRESULT Draw(const DrawInputs& inputs, D3DPRIMITIVETYPE type, DWORD fvf, DWORD stride, const void* vertices,
               DWORD vertexCount, const WORD* indices, DWORD indexCount, DWORD flags);
  // Queues a fill of the rectangles (target pixels, clipped to the viewport and targets).
  void Clear(const D3DVIEWPORT2& viewport, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z);
  // Writes every queued pixel.
  void Finish();
  unsigned Threads() const { return queue_.Threads(); }

 private:
  // A draw of more than this many vertices or primitives is processed in chunks of these sizes on
  // the workers (a few chunks a thread): its vertices, then its primitives, each chunk a job.
  // Smaller ones are processed together, in jobs of consecutive draws.
  static constexpr DWORD kLargeVertices = 1024, kLargePrimitives = 512;
  static constexpr DWORD kVertexChunk = 256, kPrimitiveChunk = 256;
  // A large draw of more than this many vertices or primitives is recorded only while the workers
  // are busy; otherwise it is processed at once, from its own vertices: a mesh of 8181 vertices
  // alone in its frame took 10 to 20 % longer copied first.
  static constexpr DWORD kRecordedVertices = 4096, kRecordedPrimitives = 8192;
  // Recorded draws are processed in jobs of consecutive draws of about this many vertices. Once
  // kStartVertices are waiting, their jobs are started on the workers and the device's thread
  // records on; while the workers are still busy with the last ones, it records on up to
  // kMostVertices before it waits for them. After a large draw it records on to
  // kLargeStartVertices: consecutive large draws (a scene's walls) so share a Start and a tile
  // pass, which fetches each tile's pixels once for them all.
  static constexpr size_t kJobVertices = 256;
  static constexpr size_t kStartVertices = 2048;
  static constexpr size_t kLargeStartVertices = 16384;
  static constexpr size_t kMostVertices = 1 << 16;

  // The clip volume and screen mapping of one viewport on the targets.
  struct View {
    D3DVIEWPORT2 viewport;
    int width = 0, height = 0;  // target pixels
    ClipVolume volume;
    ScreenMapping mapping;
  };
  // One draw as the geometry stages read it. Offsets are into its set's vertex and index copies
  // (recorded draws) and processed-vertex arrays.
  struct PendingDraw {
    D3DPRIMITIVETYPE type;
    uint32_t pixelState;       // the queue's state index
    const PixelState* pixels;  // that state (read by the workers: they do not look into the queue)
    uint32_t vertexStage;      // into the set's stages
    uint32_t view;             // into the set's views
    DWORD cullMode;
    bool flat;
    DWORD vertexCount;
    DWORD indexCount;  // 0: not indexed
    // How many times over the draw was made (not indexed, with the same states), the vertices of
    // each after those of the one before: a run of small draws is recorded and processed as one.
    DWORD repeats = 1;
    size_t vertexBytes = 0, firstIndex = 0;  // into the set's vertices / indices
    int chunked = -1;                        // a large draw, processed in chunks: its number among the set's
  };
  // A draw's processed vertices: clip space, screen (where inside) and outcodes.
  struct alignas(64) ProcessedVertices {
    std::vector<ClipVertex> clip;
    std::vector<ScreenVertex> screen;
    std::vector<uint8_t> outcodes;  // bit i: outside clip plane i
    void Grow(size_t count);        // to hold count at least
  };
  // A job of a set's geometry: the small draws [draw, end), or one chunk of the large draw draw's
  // vertices or primitives, from first.
  struct GeometryJob {
    enum class Kind : uint8_t { Draws, Vertices, Primitives } kind;
    uint32_t draw;
    uint32_t end = 0;
    DWORD first = 0;
  };
  // Recorded draws with copies of their vertices and indices, and the stages and views they use.
  // One set is recorded into while the other's geometry may be in progress on the workers.
  struct DrawSet {
    std::vector<PendingDraw> draws;
    std::vector<uint8_t> vertices;
    std::vector<WORD> indices;
    size_t vertexCount = 0;
    std::vector<VertexStage> stages;
    std::vector<View> views;
    // The geometry's jobs: the vertex chunks of the large draws first (so that all of them are
    // taken before any job that waits for them), then in draw order the jobs that fill a batch
    // each, at the queue's places from firstPlace on.
    std::vector<GeometryJob> jobs;
    size_t vertexJobs = 0;
    size_t firstPlace = 0;
    size_t places = 0;  // of the draws recorded, at most (one a draw, one a large draw's chunk)
    // Each large draw's processed vertices, and how many of its vertex chunks are done (read and
    // written through atomic_ref while its jobs run).
    std::vector<ProcessedVertices> chunkedVertices;
    std::vector<uint32_t> chunksDone;
    int chunkedDraws = 0;
    bool Empty() const { return draws.empty(); }
    void Clear();  // forgets the draws (keeping the memory)
  };
  // Addresses of one draw's input and processed vertices.
  struct DrawGeometry {
    const PendingDraw* draw;
    const uint8_t* vertices;
    const WORD* indices;  // null: not indexed
    const VertexStage* stage;
    const View* view;
    CullAndShade options;
    ClipVertex* clip;
    ScreenVertex* screen;
    uint8_t* outcodes;
  };

  // Primitives of a draw of count vertex numbers.
  static DWORD PrimitiveCount(D3DPRIMITIVETYPE type, DWORD count);
  // Primitives of one of d's repeats (its indices', or its vertices').
  static DWORD PrimitiveCount(const PendingDraw& d) {
    return PrimitiveCount(d.type, d.indexCount ? d.indexCount : d.vertexCount);
  }
  // Chunks of chunk items that hold count.
  static DWORD ChunksOf(DWORD count, DWORD chunk) { return (count + chunk - 1) / chunk; }
  // Sets d's pixel state, vertex stage, view and the choices they make, from the previous draw
  // when it had the same inputs and state (as a run of small draws has: the glyph rain's quads).
  void TakeStates(const DrawInputs& in, DWORD fvf, DWORD stride, DWORD flags, PendingDraw& d);
  // The pixel state, vertex stage and view of a draw: the pixel state reused from one of the
  // latest draws, the others from the previous draw, when what they are made of is the same.
  uint32_t PixelStateFor(const DrawInputs& in);
  uint32_t VertexStageFor(const DrawInputs& in, DWORD fvf, DWORD stride, DWORD flags, uint32_t pixelState);
  uint32_t ViewFor(const D3DVIEWPORT2& viewport);

  // Processes every recorded draw into batches of the queue (on the workers, with their tiles),
  // the started ones first, and flushes the queue if it is large. Returns with no geometry in
  // progress.
  void ProcessPending();
  // Starts the recorded draws' geometry on the workers, and the drawing of their tiles after it,
  // and records on into the other set; does nothing while the workers are busy and fewer than
  // kMostVertices are waiting.
  void StartPending();
  // The jobs of the recording set's geometry, followed by a tile pass of it and the batches
  // queued before when that is worth its tiles.
  struct RecordedRun {
    WorkerPool::ThreadJob job;
    int count = 0;         // jobs in all
    int geometryJobs = 0;  // the first ones
    bool drawsTiles = false;
  };
  RecordedRun RecordedJobs();
  // Starts the recording set's geometry on the workers, and a tile pass of it and the batches
  // queued before, and records on into the other set. No geometry may be in progress.
  void StartRecorded();
  // Waits for the started geometry and forgets its draws.
  void WaitForStarted();
  // The jobs of set's draws, each with a place for its batch in the queue, and the job that does
  // one of them.
  WorkerPool::ThreadJob PrepareJobs(DrawSet& set);
  // Where d's inputs and processed vertices are (vertices and indices: set's copies, or the draw's own).
  DrawGeometry Resolve(const DrawSet& set, const PendingDraw& d, const uint8_t* vertices, const WORD* indices,
                       ProcessedVertices& processed) const;
  void ProcessVertexRange(const DrawGeometry& g, DWORD first, DWORD count) const;
  // Assembles, clips and sets up the primitives [first, end) of a draw into batch.
  void AssemblePrimitives(const DrawGeometry& g, DWORD first, DWORD end, PrimitiveBatch& batch) const;
  void AddTriangle(const DrawGeometry& g, uint32_t a, uint32_t b, uint32_t c, PrimitiveBatch& batch) const;
  // Adds the triangles a b c and c b d as one parallelogram when they make one (unclipped, not
  // flat-shaded, FormsParallelogram); false, adding nothing, when they do not.
  bool AddParallelogram(const DrawGeometry& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                        PrimitiveBatch& batch) const;
  void AddLine(const DrawGeometry& g, uint32_t a, uint32_t b, PrimitiveBatch& batch) const;
  void AddPoint(const DrawGeometry& g, uint32_t a, PrimitiveBatch& batch) const;

  FrameQueue queue_;
  DrawSet sets_[2];
  // The processed vertices of a large draw (shared by its chunks), and of each pool thread's
  // jobs of recorded draws: a job's draws are processed one after the other into its thread's
  // own, which so stay in that thread's nearest cache instead of moving between cores.
  ProcessedVertices largeVertices_;
  std::vector<ProcessedVertices> threadVertices_;
  DrawSet* recording_ = &sets_[0];
  DrawSet* started_ = nullptr;       // the set whose geometry is on the workers
  bool startedTiles_ = false;        // and whether its tiles are drawn with it
  size_t startAt_ = kStartVertices;  // the recording set's vertices at which to try StartPending

  // What the latest pixel states of the current flush were made of: a draw often goes back to
  // one of a few states (the show picks a glyph texture for each quad).
  struct PixelKey {
    bool valid = false;
    uint32_t index = 0;
    std::array<DWORD, D3DRENDERSTATE_COUNT> render{};
    std::array<DWORD, D3DTSS_COUNT> stage[2]{};
    std::array<DWORD, D3DLIGHTSTATE_COUNT> light{};
    DeviceSettings settings;
    bool hasDepth = false;
    std::shared_ptr<const TextureCopy> textures[2];
    // The device state the states above were last found equal to, at that version.
    const DeviceState* source = nullptr;
    uint64_t version = 0;
  };
  static constexpr int kRecentStates = 8;
  std::array<PixelKey, kRecentStates> pixelKeys_;
  int lastKey_ = 0, nextKey_ = 0;  // the key used last; the one replaced next
  uint64_t keyFlushes_ = 0;        // the queue's flush count the keys belong to
  // What the recording set's last vertex stage was made of, when there is one.
  struct VertexKey {
    uint32_t index = 0;
    DWORD fvf = 0, stride = 0;
    bool lit = false;
    D3DMATRIX world, view, projection;
    Lighting lighting;
    // The fog the stage computes: the pixel state's choice, and the states it reads.
    bool vertexFog = false, rangeFogSetting = false;
    DWORD rangeFogEnable = 0;
    std::array<DWORD, D3DLIGHTSTATE_COUNT> light{};
    // The device state the transforms and states above were last found equal to, at that version.
    const DeviceState* source = nullptr;
    uint64_t version = 0;
  } vertexKey_;
  // The inputs of the recording set's last draw, and the states TakeStates found for them.
  struct LastDraw {
    bool valid = false;  // cleared when the set or the queue's states change hands
    const DeviceState* state = nullptr;
    uint64_t version = 0;  // the state's; 0 (untracked) is never taken as unchanged
    const TextureCopy* textures[2] = {nullptr, nullptr};
    DeviceSettings settings;
    D3DVIEWPORT2 viewport;
    DWORD fvf = 0, stride = 0, flags = 0;
    uint64_t flushes = 0;  // the queue's
    PendingDraw draw;
  } lastDraw_;
};

}  // namespace raster
