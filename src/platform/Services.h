#pragma once

class AddressStore;
class AppStorage;
class AssetLibrary;
class Camera;
class DeviceClock;
class Gallery;
class ImageCodec;
class Random;
class Screen;
class SoundPlayer;
class Trace;

// The platform services the app uses, made by main (real ones) or by the test harness
// (test ones) and handed to AppRoot and from it to the pages. Nothing here is owned.
struct Services {
    AssetLibrary& assets;
    AddressStore& address;
    DeviceClock& clock;
    AppStorage& storage;
    SoundPlayer& sound;
    Screen& screen;
    Trace& trace;
    Random& random;
    Gallery& gallery;
    ImageCodec& images;
    Camera& camera;
};
