#ifndef ZEMEASUREBUFFER_H
#define ZEMEASUREBUFFER_H

#include <QRect>

// The process-wide measurement context: the size of the shown picture, how
// many screen pixels one image pixel covers, and the crop rectangle. Only the
// display view writes it; shapes, canvas and recording read it. It lives in
// core because the recording (camera layer) and the shapes (measure layer)
// both read it while neither may depend on the other.
class ZeMeasureBuffer
{
public:
    static ZeMeasureBuffer& instance();

    // Sets the scale and the sizes fixed on screen that follow from it. A
    // scale that is not a positive finite number is ignored: every later
    // division by it would give infinities.
    void setScreen2img(const double& s);

    // The crop rectangle when valid, else the whole picture.
    QRect workingRect() const;

    int imgWidth = 0;
    int imgHeight = 0;
    double screen2img = 1.0;
    double markRadius = 6.0;
    double hitTolerance = 3.0;
    QRect roi;

private:
    ZeMeasureBuffer() = default;
};

#endif // ZEMEASUREBUFFER_H
