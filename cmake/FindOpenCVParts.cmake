# Debian's libopencv-core-dev and libopencv-imgproc-dev ship no CMake package
# file (only the much larger libopencv-dev does), so find the two libraries
# and their headers directly.
find_path(Q24_OPENCV_INCLUDE opencv2/core.hpp PATHS /usr/include/opencv4 REQUIRED)
find_library(Q24_OPENCV_CORE opencv_core REQUIRED)
find_library(Q24_OPENCV_IMGPROC opencv_imgproc REQUIRED)
add_library(q24_opencv INTERFACE)
target_include_directories(q24_opencv SYSTEM INTERFACE ${Q24_OPENCV_INCLUDE})
target_link_libraries(q24_opencv INTERFACE ${Q24_OPENCV_IMGPROC} ${Q24_OPENCV_CORE})
