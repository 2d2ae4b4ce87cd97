#pragma once

namespace fg {

/// Maps between a value range and 0..1, in single precision as the health display uses it.
struct StandardFunctions {
    static float NormalizeValue(float _currentValue, float _minValue, float _maxValue) {
        return (_currentValue - _minValue) / (_maxValue - _minValue);
    }
    static float DNormalizeValue(float _normalized, float _minValue, float _maxValue) {
        return _minValue + (_maxValue - _minValue) * _normalized;
    }
};

}  // namespace fg
